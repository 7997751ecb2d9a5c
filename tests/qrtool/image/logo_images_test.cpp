// The logo images the build ships in bin/logo: every name is there, and frames leave the
// symbol's square clear so that nothing of the logo is drawn over the code.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "qrtool/image/logo_frame.h"
#include "qrtool/image/logo_layout.h"
#include "tests/qrtool/image/logo_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string shipped = ZARN_BIN_DIR "/logo/";

// Pixels of the logo inside [x0, x0 + side) x [y0, y0 + side) that are not fully transparent.
int drawn_pixels_in_square(cairo_surface_t* logo, double x0, double y0, int side) {
  const unsigned char* data = cairo_image_surface_get_data(logo);
  const int stride = cairo_image_surface_get_stride(logo);
  int drawn = 0;
  const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
  for (int y = top; y < static_cast<int>(std::ceil(y0 + side)); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = left; x < static_cast<int>(std::ceil(x0 + side)); ++x) drawn += (row[x] >> 24) != 0;
  }
  return drawn;
}

TEST(ShippedLogos, EveryNameWithItsSizeAndAClearSymbolSquare) {
  for (int k = 0; k < logo_kind_count; ++k) {
    for (int r = 0; r < logo_rotation_count; ++r) {
      for (int v = 0; v < logo_variation_count; ++v) {
        for (bool frame : {true, false}) {
          const std::string name = logo_file_name(k, r, v, frame);
          SCOPED_TRACE(name);
          cairo_surface_t* logo = cairo_image_surface_create_from_png((shipped + name).c_str());
          ASSERT_EQ(cairo_surface_status(logo), CAIRO_STATUS_SUCCESS);
          const int w = cairo_image_surface_get_width(logo);
          const int h = cairo_image_surface_get_height(logo);
          const bool along_x = r == kLogoBottom || r == kLogoTop;
          if (frame) {
            // 600 across the symbol plus the word band: margin 9, symbol side 582
            EXPECT_EQ(along_x ? w : h, 600);
            EXPECT_EQ(along_x ? h : w, 750);
            const double x0 = r == kLogoLeft ? 159 : 9, y0 = r == kLogoTop ? 159 : 9;
            EXPECT_EQ(drawn_pixels_in_square(logo, x0, y0, 582), 0);
            // and the frame is really there around it
            EXPECT_GT(drawn_pixels_in_square(logo, w / 2 - 3, 0, 6), 0);
          } else {
            EXPECT_EQ(along_x ? w : h, 600);
            EXPECT_EQ(along_x ? h : w, 120);
          }
          cairo_surface_destroy(logo);
        }
      }
    }
  }
}

}  // namespace

namespace {

// Every shipped logo composed with a text of its kind: the written image has the size the
// placement rules give, and a real decoder reads the exact text back.
TEST(ShippedLogos, EveryCombinationWritesADecodableImage) {
  TempDir dir;
  for (int k = 0; k < logo_kind_count; ++k) {
    const std::string text = kind_text(k);
    for (int r = 0; r < logo_rotation_count; ++r) {
      for (int v = 0; v < logo_variation_count; ++v) {
        for (bool frame : {true, false}) {
          const std::string name = logo_file_name(k, r, v, frame);
          SCOPED_TRACE(name);
          const std::string out = dir.file("out.png");
          ASSERT_EQ(render_logo_png_file(text.c_str(), r, v, frame, shipped.c_str(), out.c_str()), 0);

          cairo_surface_t* logo = cairo_image_surface_create_from_png((shipped + name).c_str());
          const int w = cairo_image_surface_get_width(logo);
          const int h = cairo_image_surface_get_height(logo);
          cairo_surface_destroy(logo);
          const bool along_x = r == kLogoBottom || r == kLogoTop;
          // a frame keeps its size; a strip adds the symbol's square, as long as the strip
          int expected_w = w, expected_h = h;
          if (!frame) (along_x ? expected_h : expected_w) = w + h;

          int got_w = 0, got_h = 0;
          png_size(out, &got_w, &got_h);
          EXPECT_EQ(decode_png(out), text);
          EXPECT_EQ(got_w, expected_w);
          EXPECT_EQ(got_h, expected_h);
        }
      }
    }
  }
}

}  // namespace
