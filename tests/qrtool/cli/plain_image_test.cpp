// The image without logo, through the real program: base32hex text on standard input, a PNG
// that zbar reads back to exactly that text.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/qrtool/qr/decoders.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kQuorvexqr = bin_path("quorvexqr");
const std::string kText = "V2S0000C9G3BU8M5L0RH4G0OA9PNJIEOC6UFRN1T4PDSAMNLG1DO2JL7H8I8MPCP4N2PQ0G35E5";

int png_width(const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  const int w = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS ? cairo_image_surface_get_width(s) : -1;
  cairo_surface_destroy(s);
  return w;
}

TEST(PlainImage, WritesASymbolOfStandardInputLineFeedIncluded) {
  ASSERT_EQ(access(zbarimg_path(), X_OK), 0) << "zbarimg (zbar-tools) is required";
  TempDir dir;
  for (const std::string option : {"-f=", "-F="}) {
    const std::string file = dir.file(option == "-f=" ? "x.png" : "upper.png");
    const std::string input = kText + "\n";
    const ChildResult r = run_child(kQuorvexqr, {"-i=base32hex", "--no_logo", option + file}, input);
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.out, "Successfully written image to file: " + file + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(zbar_decode_png(file), input);
    EXPECT_EQ(zxing_decode_png(file), input);
  }
}

TEST(PlainImage, SizeOption) {
  TempDir dir;
  struct Case {
    std::string size;
    int width;
  };
  // The text makes a version-3 symbol (29 modules): 37 pixels with the quiet zone.
  for (const Case& c : {Case{"-s=abc", 37}, Case{"-s=0", 37}, Case{"-s=370", 370}}) {
    const std::string file = dir.file("s.png");
    const ChildResult r = run_child(kQuorvexqr, {"-i=base32hex", "--no_logo", "-f=" + file, c.size}, kText);
    EXPECT_EQ(r.exit_status, 0) << c.size << r.err;
    EXPECT_EQ(png_width(file), c.width) << c.size;
    EXPECT_EQ(zxing_decode_png(file), kText) << c.size;
  }
}

TEST(PlainImage, FailuresGiveTheErrorLine) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string line;
    int status;
  };
  const Case cases[] = {
      {{"-i=base32hex", "--no_logo", "-f"}, kText,
       "ERROR_IO: Cannot write image to output file.  \n", 256 - 3},
      {{"-i=base32hex", "--no_logo", "-f=" + dir.file("missing/x.png")}, kText,
       "ERROR_IO: Cannot write image to output file.  \n", 256 - 3},
      {{"-i=base32hex", "--no_logo", "-f=" + dir.file("empty.png")}, "",
       "ERROR_QR: the text is empty or too long for a QR code symbol. \n", 11},
      {{"-i=base32hex", "--no_logo", "-f=" + dir.file("long.png")}, std::string(4297, 'A'),
       "ERROR_QR: the text is empty or too long for a QR code symbol. \n", 11},
  };
  for (const Case& c : cases) {
    const ChildResult r = run_child(kQuorvexqr, c.args, c.input, dir.path());
    EXPECT_EQ(r.err, c.line);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.exit_status, c.status);
  }
  EXPECT_TRUE(read_file_bytes(dir.file("empty.png")).empty());
}

}  // namespace
