#include "tests/qrtool/image/logo_fixtures.h"

#define ZX_USE_UTF8  // the 1.x transition: text() as UTF-8, no deprecation message
#include <ZXing/ReadBarcode.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "qrtool/codec/base32hex.h"
#include "qrtool/codec/compression.h"
#include "qrtool/codec/crc32.h"

std::string quorvex_text(unsigned char header0, unsigned char header1, const std::string& fields) {
  std::vector<unsigned char> payload(4);
  const uint32_t crc = crc32(fields.data(), fields.size());
  for (int i = 0; i < 4; ++i) payload[i] = static_cast<unsigned char>(crc >> (8 * i));
  payload.insert(payload.end(), fields.begin(), fields.end());

  std::vector<unsigned char> frame(2 + frame_bound(fields.size()));
  frame[0] = header0;
  frame[1] = header1;
  size_t tail = frame.size() - 2;
  if (compress_payload(payload.data(), payload.size(), frame.data() + 2, &tail)) {
    throw std::runtime_error("compress_payload failed");
  }
  char* text = nullptr;
  size_t length = 0;
  if (base32hex_encode(frame.data(), 2 + tail, &text, &length)) {
    throw std::runtime_error("base32hex_encode failed");
  }
  std::string result(text, length);
  std::free(text);
  return result;
}

std::string kind_text(int quorvex_type) {
  // Field texts shaped like the serialized documents: tab-separated, a payment with amount,
  // currency, due date, IBAN and a message for the payee.
  static const char* const fields[] = {
      "\t1\t1\t1\t148.50\tEUR\t20260131\t0123456789\t0308\t\tfaktura 2026/0117\t1\t"
      "SK3112000000198742637541\tTATRSKBX\t0\t0",
      "\t2026/0117\t20260115\t\t20260131\tEUR\tNovak s.r.o.\tSK2020123456\t12345678\t"
      "Kovac a.s.\tHlavna 1\tBratislava\t81101\tSK\t123.75\t24.75\t148.50",
      "\t2026/0117\t3\tPapier A4\t10\tks\t3.20\tPero modre\t25\tks\t0.45\tZosit\t4\tks\t1.10",
  };
  const int i = quorvex_type < 3 ? quorvex_type : 0;
  return quorvex_text(static_cast<unsigned char>(quorvex_type << 4), 0, fields[i]);
}

void write_logo(const std::string& path, int w, int h, double red, double green, double blue) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, red, green, blue);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_rectangle(cr, 3, 3, w - 6, h - 6);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  cairo_destroy(cr);
  if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    throw std::runtime_error("cannot write " + path);
  }
  cairo_surface_destroy(s);
}

std::string decode_qr(cairo_surface_t* image) {
  cairo_surface_flush(image);
  const int w = cairo_image_surface_get_width(image);
  const int h = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const cairo_format_t format = cairo_image_surface_get_format(image);
  if (!data || (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)) {
    throw std::runtime_error("decode_qr expects a 32-bit image");
  }
  const bool has_alpha = format == CAIRO_FORMAT_ARGB32;
  // Premultiplied colour over white: each channel c + (255 - alpha).
  std::vector<uint8_t> lum(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      const int white = has_alpha ? 255 - static_cast<int>(p >> 24) : 0;
      const int r = ((p >> 16) & 255) + white, g = ((p >> 8) & 255) + white, b = (p & 255) + white;
      lum[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((r * 30 + g * 59 + b * 11) / 100);
    }
  }
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  const ZXing::Result result = ZXing::ReadBarcode({lum.data(), w, h, ZXing::ImageFormat::Lum}, hints);
  if (!result.isValid()) return "";
  const ZXing::ByteArray& bytes = result.bytes();
  return std::string(bytes.begin(), bytes.end());
}

std::string decode_qr_file(const std::string& png_path, int* width, int* height) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(png_path.c_str());
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    throw std::runtime_error("cannot read " + png_path);
  }
  if (width) *width = cairo_image_surface_get_width(image);
  if (height) *height = cairo_image_surface_get_height(image);
  std::string text = decode_qr(image);
  cairo_surface_destroy(image);
  return text;
}
