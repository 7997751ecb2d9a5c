#include "qrtool/cli/decode_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "qrtool/base/error_state.h"
#include "qrtool/cli/error_report.h"
#include "qrtool/cli/standard_input.h"
#include "qrtool/codec/decode.h"
#include "qrtool/codec/header.h"
#include "qrtool/document/xml_writer.h"
#include "qrtool/scan/quorvex_picture.h"

namespace {

void write_usage(std::FILE* out) {
  std::fputs("Quorvex decoder: reads a quorvex base32hex text from standard input, or the QR code of a "
             "PNG or JPEG picture, and writes the document as XML to standard output.\n\n"
             "Usage: ./quorvexdecode < text.txt > document.xml\n"
             "       ./quorvexdecode --image picture.png > document.xml\n",
             out);
}

// The quorvex text to decode: the picture's when --image names one, else standard input.
int read_text(const char* picture, char** text, size_t* length) {
  if (picture) return read_quorvex_picture(picture, stderr, text, length);
  return read_standard_input(stdin, text, length);
}

}  // namespace

int run_quorvexdecode(int argc, char** argv) {
  const char* picture = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
      write_usage(stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--image") == 0) {
      picture = i + 1 < argc ? argv[++i] : "";
    } else if (std::strncmp(argv[i], "--image=", 8) == 0) {
      picture = argv[i] + 8;
    }
  }
  if (picture && !*picture) return report_error(set_error(ERROR_ILLEGAL_ARGUMENT, "Illegal value for: ", "--image"));

  char* input = nullptr;
  size_t length = 0;
  if (int status = read_text(picture, &input, &length)) return report_error(status);
  Document* document = nullptr;
  const int status = decode_document(input, without_trailing_space(input, length), &document);
  std::free(input);
  if (status) return report_error(status);

  char* xml = nullptr;
  size_t xml_length = 0;
  const int written = write_xml_document(document, &xml, &xml_length);
  destroy_document(document);
  if (written) return report_error(written);
  std::fwrite(xml, 1, xml_length, stdout);
  std::fputc('\n', stdout);
  std::free(xml);
  return 0;
}
