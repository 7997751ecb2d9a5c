#include "tests/qrtool/image/logo_fixtures.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "qrtool/codec/base32hex.h"
#include "qrtool/codec/compression.h"
#include "qrtool/codec/crc32.h"
#include "tests/qrtool/qr/decoders.h"
#include "tests/support/temp_dir.h"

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

std::string decode_png(const std::string& path) { return zxing_decode_png(path).value_or(""); }

std::string decode_surface(cairo_surface_t* image) {
  TempDir dir;
  const std::string path = dir.file("image.png");
  if (cairo_surface_write_to_png(image, path.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path);
  }
  return decode_png(path);
}

void png_size(const std::string& path, int* width, int* height) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  *width = cairo_image_surface_get_width(image);  // 0 for an image that failed to load
  *height = cairo_image_surface_get_height(image);
  cairo_surface_destroy(image);
}
