// The image without logo, through the real program: base32hex text on standard input, a PNG
// that zbar reads back to exactly that text.
#include <cairo.h>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "qrtool/codec/encode.h"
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

// A small tmpfs of its own for one test, unmounted at the end: mounting needs root, which the
// test machines have.
class SmallFilesystem {
 public:
  explicit SmallFilesystem(const std::string& path) : path_(path) {
    mounted_ = mount("tmpfs", path.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallFilesystem() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

  // Takes every free block.
  void fill() const {
    std::FILE* filler = std::fopen((path_ + "/filler").c_str(), "wb");
    const std::string block(4096, 'f');
    while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    if (filler) std::fclose(filler);
  }

 private:
  std::string path_;
  bool mounted_ = false;
};

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// An image that does not fit on the disk leaves the old file whole and no temporary file behind.
TEST(PlainImage, FullDiskKeepsThePreviousImage) {
  TempDir dir;
  const std::string disk = dir.file("disk");
  ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
  SmallFilesystem small(disk);
  ASSERT_TRUE(small.mounted()) << "mounting a tmpfs needs root: " << std::strerror(errno);
  const std::string file = disk + "/qr.png";
  ASSERT_EQ(run_child(kQuorvexqr, {"-i=base32hex", "--no_logo", "-f=" + file}, kText).exit_status, 0);
  const std::string previous = read_file_bytes(file);
  small.fill();

  const ChildResult r = run_child(kQuorvexqr, {"-i=base32hex", "--no_logo", "-f=" + file, "-s=2000"}, kText);
  EXPECT_EQ(r.exit_status, 256 - 3);
  EXPECT_EQ(r.err, "ERROR_IO: Cannot write image to output file.  \n");
  EXPECT_EQ(read_file_bytes(file), previous);
  EXPECT_EQ(zxing_decode_png(file), kText);
  EXPECT_EQ(names_in(disk), (std::vector<std::string>{"filler", "qr.png"}));
}

// Replacing keeps what the name stood for: an old file its mode, a link its target, a device
// (standard output here) is written to as before.
TEST(PlainImage, ReplacingKeepsModesLinksAndDevices) {
  TempDir dir;
  const std::string file = dir.file("old.png");
  write_file_bytes(file, "old");
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  ASSERT_EQ(symlink(file.c_str(), dir.file("link.png").c_str()), 0);
  for (const std::string& name : {file, dir.file("link.png")}) {
    const ChildResult r = run_child(kQuorvexqr, {"-i=base32hex", "--no_logo", "-f=" + name}, kText);
    EXPECT_EQ(r.exit_status, 0) << r.err;
  }
  struct stat status;
  ASSERT_EQ(lstat(dir.file("link.png").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(zxing_decode_png(file), kText);

  const mode_t mask = umask(022);
  EXPECT_EQ(run_child(kQuorvexqr, {"-i=base32hex", "--no_logo", "-f=" + dir.file("new.png")}, kText).exit_status, 0);
  umask(mask);
  ASSERT_EQ(stat(dir.file("new.png").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);

  const ChildResult out = run_child(kQuorvexqr, {"-i=base32hex", "--no_logo", "-f=/dev/stdout"}, kText);
  EXPECT_EQ(out.exit_status, 0);
  EXPECT_EQ(out.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"link.png", "new.png", "old.png"}));
}

// The libraries a run has the dynamic loader load, as the loader itself reports them.
std::set<std::string> loaded_libraries(const std::vector<std::string>& args, const std::string& input) {
  setenv("LD_DEBUG", "files", 1);
  const ChildResult r = run_child(kQuorvexqr, args, input);
  unsetenv("LD_DEBUG");
  EXPECT_EQ(r.exit_status, 0) << r.err.substr(r.err.size() > 300 ? r.err.size() - 300 : 0);
  std::set<std::string> names;
  const std::regex file(R"(file=(?:\S*/)?(lib[A-Za-z0-9_+-]+)\.so)");
  for (std::sregex_iterator it(r.err.begin(), r.err.end(), file), end; it != end; ++it) names.insert((*it)[1]);
  return names;
}

// A run loads what it uses: the plain image neither the XML parser nor cairo with its fonts and
// X11 libraries, a document read from XML the parser, a logo cairo.
TEST(PlainImage, RunsLoadOnlyTheLibrariesTheyUse) {
  TempDir dir;
  const std::string out = "-f=" + dir.file("x.png");
  const std::set<std::string> plain = loaded_libraries({"-i=base32hex", "--no_logo", out}, kText);
  for (const char* library : {"libxml2", "libicuuc", "libcairo", "libfontconfig", "libfreetype", "libX11", "libxcb"})
    EXPECT_EQ(plain.count(library), 0u) << library;
  EXPECT_EQ(plain.count("libc"), 1u);  // the loader's report was read
#ifndef __SANITIZE_ADDRESS__
  // zlib and the C++ run-time are linked in, and nothing needs the maths library.
  EXPECT_EQ(plain, std::set<std::string>{"libc"});
#endif

  const std::set<std::string> xml = loaded_libraries({"--no_logo", out}, read_file_bytes(ZARN_SOURCE_DIR "/samples/pay.xml"));
  EXPECT_EQ(xml.count("libxml2"), 1u);
  EXPECT_EQ(xml.count("libcairo"), 0u);

  const std::string pay = read_file_bytes(ZARN_SOURCE_DIR "/samples/pay.xml");
  char* text = nullptr;
  size_t length = 0;
  ASSERT_EQ(encode_xml(pay.data(), pay.size(), &text, &length), 0);
  const std::string quorvex(text, length);
  std::free(text);
  const std::set<std::string> logo = loaded_libraries({"-i=base32hex", "-l=" ZARN_BIN_DIR "/logo/", out}, quorvex);
  EXPECT_EQ(logo.count("libcairo"), 1u);
  EXPECT_EQ(logo.count("libxml2"), 0u);
}

}  // namespace
