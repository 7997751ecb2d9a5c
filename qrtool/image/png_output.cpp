#include "qrtool/image/png_output.h"

#include <cairo.h>

#include "qrtool/image/cairo_library.h"
#include "qrtool/image/plain_png.h"
#include "qrtool/image/png_writer.h"
#include "qrtool/image/qr_raster.h"

// In the default settings the image is made without cairo (plain_png.h), in any other by cairo.

int render_png_file(const char* text, int size, const char* file_name) {
  if (plain_png_applies()) {
    TextBuffer buffer;
    cairo_status_t written = CAIRO_STATUS_SUCCESS;
    if (int status = plain_symbol_png(text, size, &buffer, &written)) return status;
    return store_png_file(written, &buffer, file_name);
  }
  cairo_surface_t* surface = nullptr;
  if (int status = render_qr_surface(text, size, &surface)) return status;
  const int status = write_png_file(surface, file_name);
  cairo().surface_destroy(surface);
  return status;
}

int render_png_memory(const char* text, int size, unsigned char** bytes, size_t* length) {
  *bytes = nullptr;
  *length = 0;
  if (plain_png_applies()) {
    TextBuffer buffer;
    cairo_status_t written = CAIRO_STATUS_SUCCESS;
    if (int status = plain_symbol_png(text, size, &buffer, &written)) return status;
    return store_png_memory(written, &buffer, bytes, length);
  }
  cairo_surface_t* surface = nullptr;
  if (int status = render_qr_surface(text, size, &surface)) return status;
  const int status = write_png_memory(surface, bytes, length);
  cairo().surface_destroy(surface);
  return status;
}
