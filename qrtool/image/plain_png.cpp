#include "qrtool/image/plain_png.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <vector>

#include "qrtool/image/image_settings.h"
#include "qrtool/image/qr_raster.h"
#include "qrtool/qr/qr_symbol.h"

namespace {

constexpr int kMaxSurfaceSide = 32767;  // the largest image surface cairo creates

// Pixel edges as cairo places them for a rectangle without antialiasing. Coordinates are 24.8
// fixed point, rounded to nearest with ties to even; the far edge is the near one plus the width
// in fixed point (a relative line); box edges are then rounded to whole pixels, halves down.
int32_t fixed(double device) { return static_cast<int32_t>(std::nearbyint(device * 256.0)); }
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
std::vector<std::vector<png_byte>> module_row_pixels(const unsigned char* matrix, int n, int size,
                                                     const std::vector<Span>& spans) {
  std::vector<std::vector<png_byte>> rows(static_cast<size_t>(n));
  for (int y = 0; y < n; ++y) {
    std::vector<png_byte>& row = rows[y];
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

void append_bytes(png_structp png, png_bytep data, size_t length) {
  if (text_buffer_write(static_cast<TextBuffer*>(png_get_io_ptr(png)), data, length)) {
    png_error(png, "out of memory");
  }
}
void no_flush(png_structp) {}
void error_exit(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void no_warning(png_structp, png_const_charp) {}

struct Rows {
  const std::vector<std::vector<png_byte>>* module_rows;
  const std::vector<Span>* spans;
  std::vector<png_byte> light;  // a row that no module reaches
  std::vector<png_byte> mixed;  // where two module rows meet on one pixel row
};

// The pixel row y: the module row that covers it, light where none does, both where two do.
const png_byte* pixel_row(Rows& rows, int y) {
  const png_byte* found = nullptr;
  for (size_t m = 0; m < rows.spans->size(); ++m) {
    const Span& span = (*rows.spans)[m];
    if (y < span.begin || y >= span.end) continue;
    const std::vector<png_byte>& row = (*rows.module_rows)[m];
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

// libpng with the settings of cairo's writer for an opaque 32-bit image: 8-bit RGB, no
// interlace, default compression and filters, a white background chunk. Holds no object with a
// destructor, since libpng leaves by longjmp.
bool write_rgb_png(int size, Rows* rows, TextBuffer* buffer) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, error_exit, no_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, buffer, append_bytes, no_flush);
  png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color_16 white = {};
  white.red = white.green = white.blue = white.gray = 0xFF;
  png_set_bKGD(png, info, &white);
  png_write_info(png, info);
  for (int y = 0; y < size; ++y) png_write_row(png, pixel_row(*rows, y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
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
  const std::vector<std::vector<png_byte>> module_rows = module_row_pixels(matrix, n, size, spans);
  Rows rows{&module_rows, &spans, std::vector<png_byte>(static_cast<size_t>(size) * 3, 0xFF), {}};
  *written = write_rgb_png(size, &rows, buffer) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_NO_MEMORY;
  if (*written != CAIRO_STATUS_SUCCESS) text_buffer_release(buffer);
  return 0;
}
