#include "tests/qrtool/qr/decoders.h"

#include <ZXing/ReadBarcode.h>
#include <cairo.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "qrtool/qr/qr_symbol.h"
#include "tests/support/child_process.h"

namespace {

std::optional<std::string> zxing_read(const ZXing::ImageView& image) {
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryRotate(false);
  hints.setTryDownscale(false);
  const ZXing::Result result = ZXing::ReadBarcode(image, hints);
  if (!result.isValid()) return std::nullopt;
  const ZXing::ByteArray& bytes = result.bytes();
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::optional<std::string> zxing_decode_matrix(const unsigned char* matrix, int n) {
  const int kScale = n > 160 ? 4 : 2;
  const int side = (n + 8) * kScale;
  std::vector<uint8_t> pixels(static_cast<size_t>(side) * side, 0xFF);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (!qr_module_dark(matrix, n, x, y)) continue;
      for (int dy = 0; dy < kScale; ++dy) {
        for (int dx = 0; dx < kScale; ++dx) {
          pixels[static_cast<size_t>((y + 4) * kScale + dy) * side + (x + 4) * kScale + dx] = 0;
        }
      }
    }
  }
  return zxing_read(ZXing::ImageView(pixels.data(), side, side, ZXing::ImageFormat::Lum));
}

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The PNG painted on white (a transparent background must read as light), enlarged pixel for
// pixel by a whole factor until it is at least min_width wide; null when the file is no PNG.
Surface flattened(const std::string& path, int min_width) {
  const Surface png(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
  if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) return Surface(nullptr, cairo_surface_destroy);
  const int w = cairo_image_surface_get_width(png.get());
  const int h = cairo_image_surface_get_height(png.get());
  const int factor = w >= min_width ? 1 : (min_width + w - 1) / w;
  Surface rgb(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w * factor, h * factor), cairo_surface_destroy);
  cairo_t* cr = cairo_create(rgb.get());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, factor, factor);
  cairo_set_source_surface(cr, png.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(rgb.get());
  return rgb;
}

}  // namespace

std::optional<std::string> zxing_decode_png(const std::string& path) {
  const Surface rgb = flattened(path, 0);
  if (!rgb) return std::nullopt;
  // RGB24 pixels are native-endian 32-bit words: B, G, R, unused in memory on little-endian.
  const ZXing::ImageView view(cairo_image_surface_get_data(rgb.get()), cairo_image_surface_get_width(rgb.get()),
                              cairo_image_surface_get_height(rgb.get()), ZXing::ImageFormat::BGRX,
                              cairo_image_surface_get_stride(rgb.get()));
  return zxing_read(view);
}

const char* zbarimg_path() { return "/usr/bin/zbarimg"; }

std::optional<std::string> zbar_decode_png(const std::string& path) {
  // zbar does not find symbols with modules of one or two pixels: it reads a copy enlarged as
  // a screen or printer would show it.
  const Surface rgb = flattened(path, 400);
  if (!rgb) return std::nullopt;
  const std::string copy = path + ".zbar.png";
  cairo_surface_write_to_png(rgb.get(), copy.c_str());
  const ChildResult r = run_child(zbarimg_path(), {"--quiet", "--raw", "-Sbinary", copy});
  unlink(copy.c_str());
  if (r.exit_status != 0) return std::nullopt;
  return r.out;
}
