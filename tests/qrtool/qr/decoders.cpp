#include "tests/qrtool/qr/decoders.h"

#include <ZXing/ReadBarcode.h>
#include <cairo.h>
#include <unistd.h>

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

std::optional<std::string> zxing_decode_png(const std::string& path) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return std::nullopt;
  }
  // Flatten onto white first: a transparent background must read as light.
  const int w = cairo_image_surface_get_width(png);
  const int h = cairo_image_surface_get_height(png);
  cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(rgb);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(rgb);
  // RGB24 pixels are native-endian 32-bit words: B, G, R, unused in memory on little-endian.
  const ZXing::ImageView view(cairo_image_surface_get_data(rgb), w, h, ZXing::ImageFormat::BGRX,
                              cairo_image_surface_get_stride(rgb));
  std::optional<std::string> text = zxing_read(view);
  cairo_surface_destroy(rgb);
  cairo_surface_destroy(png);
  return text;
}

const char* zbarimg_path() { return "/usr/bin/zbarimg"; }

std::optional<std::string> zbar_decode_png(const std::string& path) {
  // zbar does not find symbols with modules of one or two pixels: small images are enlarged
  // pixel for pixel first (as a screen or printer would show them), nothing else changes.
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return std::nullopt;
  }
  const int w = cairo_image_surface_get_width(png);
  const int factor = w >= 400 ? 1 : (400 + w - 1) / w;
  std::string input = path;
  if (factor > 1) {
    input = path + ".enlarged.png";
    const int h = cairo_image_surface_get_height(png);
    cairo_surface_t* big = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w * factor, h * factor);
    cairo_t* cr = cairo_create(big);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, factor, factor);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(big, input.c_str());
    cairo_surface_destroy(big);
  }
  cairo_surface_destroy(png);
  const ChildResult r = run_child(zbarimg_path(), {"--quiet", "--raw", "-Sbinary", input});
  if (factor > 1) unlink(input.c_str());
  if (r.exit_status != 0) return std::nullopt;
  return r.out;
}
