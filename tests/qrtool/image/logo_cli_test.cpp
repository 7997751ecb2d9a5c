// quorvexqr as a user runs it: the default image is the QR code in a logo frame.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "qrtool/codec/encode.h"
#include "qrtool/image/logo_layout.h"
#include "tests/qrtool/image/logo_fixtures.h"
#include "tests/qrtool/qr/decoders.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string shipped = ZARN_BIN_DIR "/logo/";

TEST(QuorvexqrLogo, RotationsVariationsAndStrips) {
  struct Case {
    const char* rotation;
    const char* variation;
    bool frame;
    int width, height;
  } cases[] = {
      {"bottom", "dark", true, 600, 750},     {"top", "medium", true, 600, 750},
      {"left", "light", true, 750, 600},      {"right", "gray", true, 750, 600},
      {"BOTTOM", "gray", false, 600, 720},    {"top", "light", false, 600, 720},
      {"left", "Medium", false, 720, 600},    {"right", "dark", false, 720, 600},
  };
  TempDir dir;
  const std::string text = kind_text(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rotation << " " << c.variation << (c.frame ? "" : " strip"));
    const std::string out = dir.file("x.png");
    std::vector<std::string> args = {"-i=base32hex", "-l=" + shipped, "-f=" + out,
                                     std::string("-r=") + c.rotation, std::string("-v=") + c.variation};
    if (!c.frame) args.push_back("--no_frame");
    const ChildResult r = run_child(bin_path("quorvexqr"), args, text);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.out, "Successfully written image to file: " + out + "\n");
    EXPECT_EQ(r.err, "");
    int w = 0, h = 0;
    png_size(out, &w, &h);
    EXPECT_EQ(decode_png(out), text);
    EXPECT_EQ(zbar_decode_png(out).value_or(""), text);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
  }
}

TEST(QuorvexqrLogo, DefaultsFindTheLogosBesideTheProgram) {
  // Run from the program's directory, as the demo does: "./logo/", bottom, dark, framed.
  TempDir dir;
  const std::string out = dir.file("x.png");
  const std::string text = kind_text(0);
  const ChildResult r = run_child(bin_path("quorvexqr"), {"-i=base32hex", "-f=" + out}, text, ZARN_BIN_DIR);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  int w = 0, h = 0;
  png_size(out, &w, &h);
  EXPECT_EQ(decode_png(out), text);
  EXPECT_EQ(w, 600);
  EXPECT_EQ(h, 750);
}

// The README's run: an XML document on standard input, no image options, from the program's
// directory. The code carries exactly the quorvex text of the document.
TEST(QuorvexqrLogo, SampleDocumentsGiveFramedCodes) {
  TempDir dir;
  for (const char* sample : {"pay", "invoice", "invoice-items"}) {
    SCOPED_TRACE(sample);
    const std::string xml = read_file_bytes(std::string(ZARN_SOURCE_DIR "/samples/") + sample + ".xml");
    char* text = nullptr;
    size_t length = 0;
    ASSERT_EQ(encode_xml(xml.data(), xml.size(), &text, &length), 0);
    const std::string expected(text, length);
    std::free(text);

    const std::string out = dir.file("x.png");
    const ChildResult r = run_child(bin_path("quorvexqr"), {"-f=" + out}, xml, ZARN_BIN_DIR);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    int w = 0, h = 0;
    png_size(out, &w, &h);
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 750);
    EXPECT_EQ(decode_png(out), expected);
    EXPECT_EQ(zbar_decode_png(out).value_or(""), expected);
  }
}

TEST(QuorvexqrLogo, MissingLogoDirectory) {
  TempDir dir;
  const std::string out = dir.file("x.png");
  const ChildResult r = run_child(bin_path("quorvexqr"),
                                  {"-i=base32hex", "-l=" + dir.file("nologo/"), "-f=" + out}, kind_text(0));
  EXPECT_EQ(r.exit_status, 10);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "ERROR_MISSING_LOGO: Cannot find logo file.  \n");
  EXPECT_EQ(read_file_bytes(out), "");
}

// A logo name that is a FIFO or a device is refused at once instead of waiting for the end of
// its data; the timeout only bounds the old hang.
TEST(QuorvexqrLogo, OnlyRegularFilesAreReadAsLogos) {
  TempDir dir;
  const std::string name = logo_file_name(0, 0, 0, true);
  ASSERT_EQ(mkdir(dir.file("fifo").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.file("fifo/" + name).c_str(), 0644), 0);
  ASSERT_EQ(mkdir(dir.file("device").c_str(), 0755), 0);
  ASSERT_EQ(symlink("/dev/zero", dir.file("device/" + name).c_str()), 0);
  for (const char* logo_dir : {"fifo/", "device/"}) {
    SCOPED_TRACE(logo_dir);
    const std::string out = dir.file("x.png");
    const ChildResult r = run_child("/usr/bin/timeout", {"20", bin_path("quorvexqr"), "-i=base32hex",
                                    "-l=" + dir.file(logo_dir), "-f=" + out}, kind_text(0), "", "timeout");
    EXPECT_EQ(r.exit_status, 10);
    EXPECT_EQ(r.err, "ERROR_MISSING_LOGO: Cannot read logo file.  \n");
    EXPECT_EQ(read_file_bytes(out), "");
  }
}

}  // namespace
