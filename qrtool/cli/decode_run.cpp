#include "qrtool/cli/decode_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "qrtool/cli/error_report.h"
#include "qrtool/cli/standard_input.h"
#include "qrtool/codec/decode.h"
#include "qrtool/document/xml_writer.h"

namespace {

// A text piped from a file or typed on a terminal ends in a line break that is not part of it.
size_t without_trailing_space(const char* text, size_t length) {
  while (length > 0) {
    const char c = text[length - 1];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
    --length;
  }
  return length;
}

void write_usage(std::FILE* out) {
  std::fputs("Quorvex decoder: reads a quorvex base32hex text from standard input and writes the "
             "document as XML to standard output.\n\nUsage: ./quorvexdecode < text.txt > document.xml\n",
             out);
}

}  // namespace

int run_quorvexdecode(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
      write_usage(stdout);
      return 0;
    }
  }
  char* input = nullptr;
  size_t length = 0;
  if (int status = read_standard_input(stdin, &input, &length)) return report_error(status);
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
