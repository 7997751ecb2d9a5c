#include "qrtool/image/plain_png.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "qrtool/image/image_settings.h"
#include "qrtool/image/qr_raster.h"
#include "qrtool/image/rgb_png.h"
#include "qrtool/qr/qr_symbol.h"

namespace {

constexpr int kMaxSurfaceSide = 32767;  // the largest image surface cairo creates

// Pixel edges as cairo places them for a rectangle without antialiasing. Coordinates are 24.8
// fixed point, rounded to nearest with ties to even; the far edge is the near one plus the width
// in fixed point (a relative line); box edges are then rounded to whole pixels, halves down.
// std::rint rounds as std::nearbyint in the default mode and is inlined: no maths library.
int32_t fixed(double device) { return static_cast<int32_t>(std::rint(device * 256.0)); }
int pixel_edge(int32_t f) { return static_cast<int>((f + 127) >> 8); }

struct Span {
  int begin, end;  // pixels [begin, end) along one axis
};

// The pixel span of every module along one axis, after scaling by s and moving by the quiet zone.
std::vector<Span> module_spans(int n, int size) {
  const double s = static_cast<double>(size) / (n + 2 * kQuietZone);
  const double origin = kQuietZone * s;
  const int32_t width = fixed(s);
  std::vector<Span> spans(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int32_t near = fixed(s * i + origin);
    spans[i] = {pixel_edge(near), pixel_edge(near + width)};
  }
  return spans;
}

// One RGB row of every module row: the dark modules' spans black on white.
std::vector<std::vector<unsigned char>> module_row_pixels(const unsigned char* matrix, int n, int size,
                                                     const std::vector<Span>& spans) {
  std::vector<std::vector<unsigned char>> rows(static_cast<size_t>(n));
  for (int y = 0; y < n; ++y) {
    std::vector<unsigned char>& row = rows[y];
    row.assign(static_cast<size_t>(size) * 3, 0xFF);
    for (int x = 0; x < n; ++x) {
      if (!qr_module_dark(matrix, n, x, y)) continue;
      for (int p = std::max(spans[x].begin, 0); p < std::min(spans[x].end, size); ++p) {
        row[3 * p] = row[3 * p + 1] = row[3 * p + 2] = 0;
      }
    }
  }
  return rows;
}

struct Rows {
  const std::vector<std::vector<unsigned char>>* module_rows;
  const std::vector<Span>* spans;
  std::vector<unsigned char> light;  // a row that no module reaches
  std::vector<unsigned char> mixed;  // where two module rows meet on one pixel row
};

// The pixel row y: the module row that covers it, light where none does, both where two do.
const unsigned char* pixel_row(Rows& rows, int y) {
  const unsigned char* found = nullptr;
  for (size_t m = 0; m < rows.spans->size(); ++m) {
    const Span& span = (*rows.spans)[m];
    if (y < span.begin || y >= span.end) continue;
    const std::vector<unsigned char>& row = (*rows.module_rows)[m];
    if (!found) {
      found = row.data();
      continue;
    }
    if (found != rows.mixed.data()) rows.mixed.assign(found, found + rows.light.size());
    for (size_t i = 0; i < row.size(); ++i) rows.mixed[i] &= row[i];
    found = rows.mixed.data();
  }
  return found ? found : rows.light.data();
}

}  // namespace

bool plain_png_applies() {
  const ImageSettings& s = image_settings();
  return s.pixel_format == CAIRO_FORMAT_ARGB32 && s.background_red == 1.0 &&
         s.background_green == 1.0 && s.background_blue == 1.0 && s.background_alpha == 1.0;
}

int plain_symbol_png(const char* text, int size, TextBuffer* buffer, cairo_status_t* written) {
  unsigned char matrix[QR_MATRIX_BYTES];
  int n = 0;
  if (int status = encode_text_symbol(text, matrix, &n)) return status;
  if (size == 0) size = n + 2 * kQuietZone;
  if (size < 0 || size > kMaxSurfaceSide) {
    *written = CAIRO_STATUS_INVALID_SIZE;
    return 0;
  }
  if (text_buffer_init(buffer)) {
    *written = CAIRO_STATUS_NO_MEMORY;
    return 0;
  }
  const std::vector<Span> spans = module_spans(n, size);
  const std::vector<std::vector<unsigned char>> module_rows = module_row_pixels(matrix, n, size, spans);
  Rows rows{&module_rows, &spans, std::vector<unsigned char>(static_cast<size_t>(size) * 3, 0xFF), {}};
  const bool png = write_rgb_png(size, size, [&rows](int y) { return pixel_row(rows, y); }, buffer);
  *written = png ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_NO_MEMORY;
  if (*written != CAIRO_STATUS_SUCCESS) text_buffer_release(buffer);
  return 0;
}
