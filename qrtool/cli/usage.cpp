#include "qrtool/cli/usage.h"

#include "qrtool/cli/options.h"

namespace {

constexpr const char* kVersion = "1.0.10";

void line(std::FILE* out, const char* text) {
  std::fputs(text, out);
  std::fputc('\n', out);
}

}  // namespace

void write_usage(std::FILE* out) {
  const Options d;
  std::fprintf(out, "Quorvex QR code encoder tool. Version: %s\n", kVersion);
  line(out, "\nReads standard input and writes result to file. ");
  line(out, "\nIf any error occur, a single line will be written to standard error output. ");
  line(out, "\nUsage win32: quorvexqr.exe [optoins] -f=qrImage.png");
  line(out, "\nUsage linux: ./quorvexqr [optoins] -f=qrImage.png");
  std::fprintf(out, "\n%s=<filename> (default=%s)\n", "-f", d.file_name.c_str());
  line(out, "\tSpecifies the filename, where the output QR image will be written. The file will be "
            "overwritten if it already exists, otherwise it will be created. ");
  std::fprintf(out, "\n%s=[%s, %s] (default=%s)\n", "-i", kInputTypes[0], kInputTypes[1],
               kInputTypes[d.input_type]);
  line(out, "\tSpecifies what type of data should be read from standard input. ");
  std::fprintf(out, "\n%s=<path> (default=%s)\n", "-l", d.logo_dir.c_str());
  line(out, "\tSpecifies the path to a directory containing quorvex logo images. The path must end "
            "with a directory separator character ('/' or '\\'). ");
  std::fprintf(out, "\n%s=[%s, %s, %s, %s] (default=%s)\n\t", "-r", kRotations[0], kRotations[1],
               kRotations[2], kRotations[3], kRotations[d.rotation]);
  line(out, "Specifies quorvex logo rotation. Meaning the placement of the quorvex logo around QR "
            "code. ");
  std::fprintf(out, "\n%s=[%s, %s, %s, %s] (default=%s)\n", "-v", kVariations[0], kVariations[1],
               kVariations[2], kVariations[3], kVariations[d.variation]);
  line(out, "\tSpecifies quorvex logo color variation. ");
  std::fprintf(out, "\n%s\n", "--no_frame");
  line(out, "\tUses quorvex logo without frame around QR code. ");
  std::fprintf(out, "\n%s\n", "--no_logo");
  line(out, "\tCreates only the QR code image without a quorvex logo. ");
  std::fprintf(out, "\n%s=<integer> (default=%i)\n", "-s", d.size);
  line(out, "\tSets the output QR code image size (in pixels). If the value is zero, the output "
            "image size will be the number of QR modules (squares). ");
}
