#include "qrtool/image/png_output.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "qrtool/base/error_state.h"
#include "qrtool/image/image_settings.h"
#include "qrtool/image/qr_raster.h"
#include "qrtool/qr/qr_symbol.h"
#include "tests/qrtool/qr/decoders.h"
#include "tests/support/temp_dir.h"

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface load_png(const std::string& path) {
  return Surface(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
}

// ARGB of a pixel, premultiplied as cairo keeps it.
uint32_t pixel(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(row)[x];
}

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

std::string error_text() {
  char* line = error_line();
  std::string s = line;
  std::free(line);
  return s;
}

struct Matrix {
  unsigned char bits[QR_MATRIX_BYTES];
  int n;
};

Matrix matrix_of(const std::string& text) {
  Matrix m{};
  m.n = qr_encode_symbol(0, 0, text.c_str(), 0, m.bits);
  return m;
}

// Every pixel of the image agrees with the module it lies in, the quiet zone is light.
void expect_modules_of(cairo_surface_t* s, const Matrix& m, int module_px) {
  const int side = (m.n + 8) * module_px;
  ASSERT_EQ(cairo_image_surface_get_width(s), side);
  ASSERT_EQ(cairo_image_surface_get_height(s), side);
  int wrong = 0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int mx = x / module_px - 4;
      const int my = y / module_px - 4;
      const bool dark = mx >= 0 && my >= 0 && mx < m.n && my < m.n && qr_module_dark(m.bits, m.n, mx, my);
      wrong += pixel(s, x, y) != (dark ? kBlack : kWhite);
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(PngOutput, SizeZeroGivesOnePixelPerModuleAndAFourPixelBorder) {
  TempDir dir;
  const std::string file = dir.file("one.png");
  ASSERT_EQ(render_png_file("HELLO WORLD", 0, file.c_str()), 0);
  const Matrix m = matrix_of("HELLO WORLD");
  ASSERT_EQ(m.n, 21);
  expect_modules_of(load_png(file).get(), m, 1);
  EXPECT_EQ(zxing_decode_png(file), "HELLO WORLD");
}

TEST(PngOutput, ScaledSymbolKeepsWholePixelModules) {
  TempDir dir;
  const std::string file = dir.file("ten.png");
  ASSERT_EQ(render_png_file("HELLO WORLD", 290, file.c_str()), 0);
  expect_modules_of(load_png(file).get(), matrix_of("HELLO WORLD"), 10);

  // 300 / 29 is no whole number: the modules still land on the pixel grid, black or white.
  const std::string odd = dir.file("odd.png");
  ASSERT_EQ(render_png_file("HELLO WORLD", 300, odd.c_str()), 0);
  const Surface s = load_png(odd);
  ASSERT_EQ(cairo_image_surface_get_width(s.get()), 300);
  int grey = 0;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 300; ++x) grey += pixel(s.get(), x, y) != kWhite && pixel(s.get(), x, y) != kBlack;
  }
  EXPECT_EQ(grey, 0);
  EXPECT_EQ(zxing_decode_png(odd), "HELLO WORLD");
}

TEST(PngOutput, TransparentBackgroundAndOtherPixelFormatStayPerThread) {
  TempDir dir;
  const std::string file = dir.file("clear.png");
  set_background_color(1, 1, 1, 0);
  const int status = render_png_file("HELLO WORLD", 0, file.c_str());
  // Another thread starts from the defaults whatever this one set.
  double other_alpha = -1;
  std::thread([&] { other_alpha = image_settings().background_alpha; }).join();
  set_background_color(1, 1, 1, 1);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(other_alpha, 1.0);
  const Surface s = load_png(file);
  EXPECT_EQ(pixel(s.get(), 0, 0), 0u);          // fully transparent
  EXPECT_EQ(pixel(s.get(), 4, 4), kBlack);      // the top-left finder's corner
  EXPECT_EQ(zxing_decode_png(file), "HELLO WORLD");

  set_image_format(CAIRO_FORMAT_RGB24);
  const std::string rgb = dir.file("rgb.png");
  EXPECT_EQ(render_png_file("HELLO WORLD", 0, rgb.c_str()), 0);
  set_image_format(CAIRO_FORMAT_ARGB32);
  expect_modules_of(load_png(rgb).get(), matrix_of("HELLO WORLD"), 1);
}

TEST(PngOutput, MemoryVariantGivesTheBytesOfTheFile) {
  TempDir dir;
  const std::string text = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  const std::string file = dir.file("file.png");
  ASSERT_EQ(render_png_file(text.c_str(), 120, file.c_str()), 0);
  unsigned char* bytes = nullptr;
  size_t length = 0;
  ASSERT_EQ(render_png_memory(text.c_str(), 120, &bytes, &length), 0);
  const std::string memory(reinterpret_cast<char*>(bytes), length);
  std::free(bytes);
  EXPECT_EQ(memory, read_file_bytes(file));
  EXPECT_EQ(memory.substr(1, 3), "PNG");
}

// The symbol as cairo itself draws it (the drawing of render_qr_surface, written out here with
// cairo's own calls) and its PNG as cairo's writer makes it: the reference for the plain image.
std::string cairo_png_of(const Matrix& m, int size) {
  if (size == 0) size = m.n + 8;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size), cairo_surface_destroy);
  cairo_t* cr = cairo_create(surface.get());
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_rectangle(cr, 0, 0, size, size);
  cairo_fill(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgb(cr, 0, 0, 0);
  const double scale = static_cast<double>(size) / (m.n + 8);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, 4, 4);
  for (int x = 0; x < m.n; ++x) {
    for (int y = 0; y < m.n; ++y) {
      if (!qr_module_dark(m.bits, m.n, x, y)) continue;
      cairo_rectangle(cr, x, y, 1, 1);
      cairo_fill(cr);
    }
  }
  cairo_destroy(cr);
  std::string bytes;
  cairo_surface_write_to_png_stream(
      surface.get(),
      [](void* out, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  return bytes;
}

std::string plain_png_of(const std::string& text, int size) {
  unsigned char* bytes = nullptr;
  size_t length = 0;
  EXPECT_EQ(render_png_memory(text.c_str(), size, &bytes, &length), 0) << error_text();
  std::string png(reinterpret_cast<char*>(bytes), length);
  std::free(bytes);
  return png;
}

// In the default settings the plain image is made without cairo; its bytes are cairo's to the
// byte, at every size, fractional module widths (where cairo's pixel rounding decides) included.
TEST(PngOutput, PlainImageHasTheBytesOfCairosWriter) {
  for (const std::string& text : {std::string("HELLO"), std::string("0123456789ABCDEFGHIJKLMNOPQRSTUV"),
                                 std::string(180, 'Q'), std::string(1200, '7')}) {
    const Matrix m = matrix_of(text);
    ASSERT_GT(m.n, 0);
    std::vector<int> sizes = {0, 1, 2, 7, 1000, 1313};
    for (int size = m.n; size <= 2 * (m.n + 8) + 1; ++size) sizes.push_back(size);
    int different = 0;
    for (int size : sizes) {
      const bool same = plain_png_of(text, size) == cairo_png_of(m, size);
      different += !same;
      EXPECT_TRUE(same) << "n " << m.n << ", size " << size;
      if (different > 3) return;
    }
  }
}

TEST(PngOutput, WriteFailuresAreReported) {
  TempDir dir;
  const std::string missing = dir.file("no/such/dir/x.png");
  EXPECT_EQ(render_png_file("HELLO", 0, missing.c_str()), ERROR_IO);
  EXPECT_STREQ(error_state().message, "Cannot write image to output file. ");
  EXPECT_EQ(render_png_file("HELLO", 0, ""), ERROR_IO);
  EXPECT_EQ(error_text(), "ERROR_IO: Cannot write image to output file.  ");
  // A negative size cannot make a surface: the writer fails, nothing is claimed written.
  EXPECT_EQ(render_png_file("HELLO", -5, dir.file("neg.png").c_str()), ERROR_IO);
}

TEST(PngOutput, TextThatMakesNoSymbolIsAnErrorNotAnEmptyImage) {
  TempDir dir;
  const std::string too_long(2954, 'a');  // one byte more than version 40-L holds
  for (const std::string& text : {std::string(), too_long}) {
    const std::string file = dir.file("none.png");
    EXPECT_EQ(render_png_file(text.c_str(), 0, file.c_str()), ERROR_QR);
    EXPECT_EQ(error_text(), "ERROR_QR: the text is empty or too long for a QR code symbol. ");
    EXPECT_TRUE(read_file_bytes(file).empty());
    unsigned char* bytes = reinterpret_cast<unsigned char*>(1);
    size_t length = 1;
    EXPECT_EQ(render_png_memory(text.c_str(), 0, &bytes, &length), ERROR_QR);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(length, 0u);
  }
  EXPECT_EQ(render_png_file(std::string(2953, 'a').c_str(), 0, dir.file("full.png").c_str()), 0);
}

TEST(PngOutput, ZbarReadsARepresentativeSet) {
  ASSERT_EQ(access(zbarimg_path(), X_OK), 0) << "zbarimg (zbar-tools) is required";
  TempDir dir;
  const std::vector<std::string> texts = {
      "HELLO WORLD",
      "0123456789",
      "V2S0000C9G3BU8M5L0RH4G0OA9PNJIEOC6UFRN1T4PDSAMNLG1DO2JL7H8I8MPCP4N2PQ0G35E5MHIS6UK\n",
      std::string(1000, '7') + "ABCDEFGHIJKLMNOPQRSTUV",
      "mixed Text 123 with lower case and 4567890123 digits",
      "\x93\xfa\x96\x7b\x8c\xea 2024 \x88\x9f\xe0\x40",  // kanji as Shift JIS pairs, both lead ranges
      std::string(2953, 'Q').replace(0, 1, "q"),
  };
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string file = dir.file("z" + std::to_string(i) + ".png");
    ASSERT_EQ(render_png_file(texts[i].c_str(), 0, file.c_str()), 0);
    EXPECT_EQ(zbar_decode_png(file), texts[i]) << i;
  }
}

}  // namespace
