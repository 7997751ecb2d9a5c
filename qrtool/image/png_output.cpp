#include "qrtool/image/png_output.h"

#include <cairo.h>

#include "qrtool/image/png_writer.h"
#include "qrtool/image/qr_raster.h"

int render_png_file(const char* text, int size, const char* file_name) {
  cairo_surface_t* surface = nullptr;
  if (int status = render_qr_surface(text, size, &surface)) return status;
  const int status = write_png_file(surface, file_name);
  cairo_surface_destroy(surface);
  return status;
}

int render_png_memory(const char* text, int size, unsigned char** bytes, size_t* length) {
  *bytes = nullptr;
  *length = 0;
  cairo_surface_t* surface = nullptr;
  if (int status = render_qr_surface(text, size, &surface)) return status;
  const int status = write_png_memory(surface, bytes, length);
  cairo_surface_destroy(surface);
  return status;
}
