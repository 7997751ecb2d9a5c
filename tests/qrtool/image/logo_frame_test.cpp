#include "qrtool/image/logo_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <zlib.h>

#include "qrtool/base/error_state.h"
#include "qrtool/codec/crc32.h"
#include "qrtool/image/image_settings.h"
#include "qrtool/image/logo_cache.h"
#include "qrtool/qr/qr_symbol.h"
#include "tests/qrtool/image/logo_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

struct Box {
  int left = -1, top = -1, right = -1, bottom = -1;  // right and bottom exclusive
};

// Where the pixels of exactly this colour lie (opaque, 0xRRGGBB).
Box box_of_color(cairo_surface_t* image, uint32_t rgb) {
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  Box b;
  for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
      if (row[x] != (0xFF000000u | rgb)) continue;
      if (b.left < 0 || x < b.left) b.left = x;
      if (b.top < 0) b.top = y;
      if (x + 1 > b.right) b.right = x + 1;
      b.bottom = y + 1;
    }
  }
  return b;
}

uint32_t pixel(cairo_surface_t* image, int x, int y) {
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(image))[x];
}

// A valid PNG of one row of 40 000 gray pixels: more columns than an image surface may have.
std::string too_wide_png() {
  auto be32 = [](uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  auto chunk = [&](const std::string& type, const std::string& data) {
    const std::string body = type + data;
    return be32(static_cast<uint32_t>(data.size())) + body + be32(crc32(body.data(), body.size()));
  };
  const uint32_t width = 40000;
  const std::string row(1 + width, '\0');  // filter byte, then the pixels
  std::string idat(compressBound(row.size()), '\0');
  uLongf idat_size = idat.size();
  compress(reinterpret_cast<Bytef*>(idat.data()), &idat_size,
           reinterpret_cast<const Bytef*>(row.data()), row.size());
  idat.resize(idat_size);
  const std::string ihdr = be32(width) + be32(1) + std::string{8, 0, 0, 0, 0};  // 8-bit gray
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) +
         chunk("IEND", "");
}

int modules_of(const std::string& text) {
  unsigned char matrix[QR_MATRIX_BYTES];
  return qr_encode_symbol(0, 0, text.c_str(), 0, matrix);
}

class LogoFrameTest : public testing::Test {
 protected:
  void TearDown() override {
    set_background_color(1, 1, 1, 1);
    set_image_format(CAIRO_FORMAT_ARGB32);
    clear_logo_cache();
  }

  std::string logo_dir() const { return dir.path() + "/"; }

  // Composes and hands back the surface, failing the test on an error.
  cairo_surface_t* compose(const std::string& text, int rotation, int variation, bool frame) {
    cairo_surface_t* s = nullptr;
    const int status =
        compose_logo_surface(&s, text.c_str(), rotation, variation, frame, logo_dir().c_str());
    EXPECT_EQ(status, 0) << error_line_text();
    return s;
  }

  static std::string error_line_text() {
    char* line = error_line();
    std::string text = line ? line : "";
    std::free(line);
    return text;
  }

  TempDir dir;
};

TEST_F(LogoFrameTest, PicksTheLogoFileByKindRotationVariationAndFrame) {
  struct Case {
    int kind, rotation, variation;
    bool frame;
    const char* file;
  } cases[] = {
      {0, 2, 3, false, "pay-left-gray-no_frame.png"},
      {2, 1, 0, true, "items-top-dark.png"},
      {1, 2, 0, true, "invoice-left-dark.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir only;  // a directory holding just this one logo
    write_logo(only.file(c.file), 300, 400);
    cairo_surface_t* s = nullptr;
    const std::string text = kind_text(c.kind);
    const std::string d = only.path() + "/";
    ASSERT_EQ(compose_logo_surface(&s, text.c_str(), c.rotation, c.variation, c.frame, d.c_str()), 0)
        << error_line_text();
    cairo_surface_destroy(s);
    // Any other choice looks for another file.
    EXPECT_EQ(compose_logo_surface(&s, text.c_str(), c.rotation, c.variation, !c.frame, d.c_str()),
              ERROR_MISSING_LOGO);
    EXPECT_EQ(compose_logo_surface(&s, text.c_str(), c.rotation ^ 1, c.variation, c.frame, d.c_str()),
              ERROR_MISSING_LOGO);
  }
}

TEST_F(LogoFrameTest, DirectoryIsAPlainPrefix) {
  // "<dir>/logo" without a final separator names "<dir>/logopay-bottom-dark.png".
  write_logo(dir.file("logopay-bottom-dark.png"), 300, 400);
  cairo_surface_t* s = nullptr;
  const std::string prefix = dir.path() + "/logo";
  ASSERT_EQ(compose_logo_surface(&s, kind_text(0).c_str(), 0, 0, true, prefix.c_str()), 0)
      << error_line_text();
  cairo_surface_destroy(s);
}

// Output size, and where the symbol's dark modules lie: inside the square at the origin, with
// a quiet zone of four modules, for every kind of placement.
TEST_F(LogoFrameTest, SymbolLiesInTheSquareOfItsPlacement) {
  struct Case {
    int logo_w, logo_h, rotation;
    bool frame;
    int out_w, out_h;
    double x0, y0;
    int side;
  } cases[] = {
      {300, 400, 0, true, 300, 400, 4.5, 4.5, 291},
      {300, 400, 1, true, 300, 400, 4.5, 104.5, 291},
      {400, 300, 2, true, 400, 300, 104.5, 4.5, 291},
      {400, 300, 3, true, 400, 300, 4.5, 4.5, 291},
      {300, 60, 0, false, 300, 360, 0, 0, 300},
      {300, 60, 1, false, 300, 360, 0, 60, 300},
      {60, 300, 2, false, 360, 300, 60, 0, 300},
      {60, 300, 3, false, 360, 300, 0, 0, 300},
  };
  const std::string text = kind_text(0);
  const int n = modules_of(text);
  const char* words[] = {"bottom", "top", "left", "right"};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << words[c.rotation] << (c.frame ? " frame" : " strip"));
    const std::string name =
        std::string("pay-") + words[c.rotation] + "-dark" + (c.frame ? "" : "-no_frame") + ".png";
    write_logo(dir.file(name), c.logo_w, c.logo_h);
    cairo_surface_t* s = compose(text, c.rotation, 0, c.frame);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(s), c.out_w);
    EXPECT_EQ(cairo_image_surface_get_height(s), c.out_h);

    const double module = double(c.side) / (n + 8);
    const Box dark = box_of_color(s, 0x000000);
    EXPECT_NEAR(dark.left, c.x0 + 4 * module, 1.0);
    EXPECT_NEAR(dark.top, c.y0 + 4 * module, 1.0);
    EXPECT_NEAR(dark.right, c.x0 + (n + 4) * module, 1.0);
    EXPECT_NEAR(dark.bottom, c.y0 + (n + 4) * module, 1.0);
    EXPECT_EQ(decode_surface(s), text);
    cairo_surface_destroy(s);
  }
}

TEST_F(LogoFrameTest, BackgroundFirstThenLogoThenModules) {
  write_logo(dir.file("pay-bottom-dark.png"), 300, 400, 1, 0, 0);  // red line, clear inside
  write_logo(dir.file("pay-bottom-dark-no_frame.png"), 300, 60, 1, 0, 0);
  set_background_color(0, 0, 1, 1);
  for (bool frame : {true, false}) {
    SCOPED_TRACE(frame ? "frame" : "strip");
    cairo_surface_t* s = compose(kind_text(0), 0, 0, frame);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(pixel(s, 150, frame ? 1 : 301), 0xFFFF0000u);   // the logo's line over the fill
    EXPECT_EQ(pixel(s, 150, frame ? 395 : 330), 0xFF0000FFu);  // the fill through the logo
    EXPECT_EQ(pixel(s, 8, 8), 0xFF0000FFu);                    // the quiet zone is background
    cairo_surface_destroy(s);
  }
  // A transparent background leaves the logo's clear parts clear.
  set_background_color(1, 1, 1, 0);
  cairo_surface_t* s = compose(kind_text(0), 0, 0, true);
  EXPECT_EQ(pixel(s, 150, 395), 0u);
  EXPECT_EQ(pixel(s, 150, 1), 0xFFFF0000u);
  EXPECT_EQ(decode_surface(s), kind_text(0));
  cairo_surface_destroy(s);

  // The composed image takes this thread's pixel format.
  set_background_color(1, 1, 1, 1);
  set_image_format(CAIRO_FORMAT_RGB24);
  s = compose(kind_text(0), 0, 0, true);
  EXPECT_EQ(cairo_image_surface_get_format(s), CAIRO_FORMAT_RGB24);
  EXPECT_EQ(decode_surface(s), kind_text(0));
  cairo_surface_destroy(s);
}

TEST_F(LogoFrameTest, FailuresInTheirOrder) {
  write_logo(dir.file("pay-bottom-dark.png"), 300, 400);
  // A PNG cut short after 100 bytes: the file is there, its image data is not.
  write_file_bytes(dir.file("pay-top-dark.png"), read_file_bytes(dir.file("pay-bottom-dark.png")).substr(0, 100));
  write_file_bytes(dir.file("pay-left-dark.png"), too_wide_png());
  const std::string pay = kind_text(0);
  const std::string type3 = kind_text(3);
  const std::string type15 = kind_text(15);
  const char* kind_message =
      "Creating QR code images with logo is currently supported only for PAY, INVOICE or "
      "INVOICE ITEMS quorvex.";
  struct Case {
    const char* text;
    int rotation, variation;
    int code;
    const char* message;
  } cases[] = {
      // the text is decoded before anything else is looked at
      {nullptr, 9, 9, ERROR_NULL_POINTER, "Base32hex cannot be NULL. "},
      {"000", 9, 9, ERROR_UNKNOWN_DOCUMENT, "Header not found. "},
      {"abcd", 9, 9, ERROR_BASE32HEX, "Invalid base32hex string. "},
      // then variation, rotation and kind, in this order
      {type3.c_str(), 9, 4, ERROR_ILLEGAL_ARGUMENT, "Illegal argument value for logo variation."},
      {pay.c_str(), 0, -1, ERROR_ILLEGAL_ARGUMENT, "Illegal argument value for logo variation."},
      {type3.c_str(), 4, 0, ERROR_ILLEGAL_ARGUMENT, "Illegal argument value for logo rotation."},
      {pay.c_str(), -1, 0, ERROR_ILLEGAL_ARGUMENT, "Illegal argument value for logo rotation."},
      {type3.c_str(), 0, 0, ERROR_MISSING_LOGO, kind_message},
      {type15.c_str(), 0, 0, ERROR_MISSING_LOGO, kind_message},
      // and last the logo file itself
      {pay.c_str(), 3, 0, ERROR_MISSING_LOGO, "Cannot find logo file. "},
      {pay.c_str(), 1, 0, ERROR_MISSING_LOGO, "Cannot read logo file. "},
      {pay.c_str(), 2, 0, ERROR_MISSING_LOGO, "Cannot create logo. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.text ? c.text : "null") << " r" << c.rotation << " v"
                                    << c.variation);
    cairo_surface_t* s = nullptr;
    EXPECT_EQ(compose_logo_surface(&s, c.text, c.rotation, c.variation, true, logo_dir().c_str()),
              c.code);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(error_state().code, c.code);
    EXPECT_STREQ(error_state().message, c.message);
    EXPECT_STREQ(error_state().detail, "");
  }
}

TEST_F(LogoFrameTest, FileAndMemoryCarryTheSameImage) {
  write_logo(dir.file("invoice-right-light.png"), 400, 300);
  const std::string text = kind_text(1);
  const std::string out = dir.file("out.png");
  ASSERT_EQ(render_logo_png_file(text.c_str(), 3, 2, true, logo_dir().c_str(), out.c_str()), 0)
      << error_line_text();
  int w = 0, h = 0;
  png_size(out, &w, &h);
  EXPECT_EQ(decode_png(out), text);
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 300);

  unsigned char* bytes = nullptr;
  size_t length = 0;
  ASSERT_EQ(render_logo_png_memory(text.c_str(), 3, 2, true, logo_dir().c_str(), &bytes, &length),
            0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), length), read_file_bytes(out));
  std::free(bytes);

  // A composing failure comes through unchanged; a file that cannot be written is an I/O error.
  EXPECT_EQ(render_logo_png_memory(text.c_str(), 0, 2, true, logo_dir().c_str(), &bytes, &length),
            ERROR_MISSING_LOGO);
  const std::string nowhere = dir.file("missing/out.png");
  EXPECT_EQ(render_logo_png_file(text.c_str(), 3, 2, true, logo_dir().c_str(), nowhere.c_str()),
            ERROR_IO);
  EXPECT_STREQ(error_state().message, "Cannot write image to output file. ");
}

TEST_F(LogoFrameTest, CacheKeepsTheMostUsedLogos) {
  // Three logos of 40 000 bytes under a budget of 100 000: two fit, the third evicts the one
  // used least. A cached logo is composed even after its file is gone.
  const char* names[] = {"pay-bottom-dark.png", "invoice-bottom-dark.png", "items-bottom-dark.png"};
  for (const char* name : names) {
    write_logo(dir.file(name), 300, 400);
    std::string png = read_file_bytes(dir.file(name));
    ASSERT_LT(png.size(), 40000u);
    png.resize(40000, '\0');
    write_file_bytes(dir.file(name), png);
  }
  set_logo_cache_budget(100000);
  auto compose_kind = [&](int kind) {
    cairo_surface_t* s = nullptr;
    const int status =
        compose_logo_surface(&s, kind_text(kind).c_str(), 0, 0, true, logo_dir().c_str());
    if (s) cairo_surface_destroy(s);
    return status;
  };
  ASSERT_EQ(compose_kind(0), 0);
  ASSERT_EQ(compose_kind(0), 0);
  ASSERT_EQ(compose_kind(1), 0);
  ASSERT_EQ(compose_kind(2), 0);  // evicts the invoice logo, used once
  for (const char* name : names) ASSERT_EQ(unlink(dir.file(name).c_str()), 0);
  EXPECT_EQ(compose_kind(0), 0);
  EXPECT_EQ(compose_kind(2), 0);
  EXPECT_EQ(compose_kind(1), ERROR_MISSING_LOGO);
  EXPECT_STREQ(error_state().message, "Cannot find logo file. ");
}

}  // namespace
