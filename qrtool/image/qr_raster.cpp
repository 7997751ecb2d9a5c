#include "qrtool/image/qr_raster.h"

#include "qrtool/base/error_state.h"
#include "qrtool/image/cairo_library.h"
#include "qrtool/image/image_settings.h"
#include "qrtool/qr/qr_symbol.h"

int encode_text_symbol(const char* text, unsigned char* matrix, int* n) {
  *n = qr_encode_symbol(0, 0, text, 0, matrix);
  if (*n < 0) {
    return set_error_message(ERROR_QR, ": the text is empty or too long for a QR code symbol.");
  }
  return 0;
}

void draw_modules(cairo_t* cr, const unsigned char* matrix, int n, double size) {
  cairo().set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo().set_source_rgb(cr, 0, 0, 0);
  const double scale = size / (n + 2 * kQuietZone);
  cairo().scale(cr, scale, scale);
  cairo().translate(cr, kQuietZone, kQuietZone);
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      if (!qr_module_dark(matrix, n, x, y)) continue;
      cairo().rectangle(cr, x, y, 1, 1);
      cairo().fill(cr);
    }
  }
}

int render_qr_surface(const char* text, int size, cairo_surface_t** surface) {
  *surface = nullptr;
  unsigned char matrix[QR_MATRIX_BYTES];
  int n = 0;
  if (int status = encode_text_symbol(text, matrix, &n)) return status;
  if (!load_cairo()) return ERROR_IO;
  if (size == 0) size = n + 2 * kQuietZone;

  const ImageSettings& settings = image_settings();
  *surface = cairo().image_surface_create(static_cast<cairo_format_t>(settings.pixel_format), size, size);
  cairo_t* cr = cairo().create(*surface);
  cairo().set_source_rgba(cr, settings.background_red, settings.background_green,
                          settings.background_blue, settings.background_alpha);
  cairo().rectangle(cr, 0, 0, size, size);
  cairo().fill(cr);
  draw_modules(cr, matrix, n, size);
  cairo().destroy(cr);
  return 0;
}
