#include "qrtool/image/png_output.h"

#include <cairo.h>

#include <cstdlib>
#include <cstring>

#include "qrtool/base/error_state.h"
#include "qrtool/base/text_buffer.h"
#include "qrtool/image/qr_raster.h"

namespace {

// A buffer that cannot grow must not pass for a written image: cairo reports it as out of memory.
cairo_status_t append_to_buffer(void* closure, const unsigned char* data, unsigned int length) {
  if (text_buffer_write(static_cast<TextBuffer*>(closure), data, length)) return CAIRO_STATUS_NO_MEMORY;
  return CAIRO_STATUS_SUCCESS;
}

int writer_failure(cairo_status_t status, const char* message) {
  if (status == CAIRO_STATUS_NO_MEMORY) return set_error_message(ERROR_IO, "Not enough memory. ");
  return set_error_message(ERROR_IO, message);
}

}  // namespace

int render_png_file(const char* text, int size, const char* file_name) {
  cairo_surface_t* surface = nullptr;
  if (int status = render_qr_surface(text, size, &surface)) return status;
  const cairo_status_t status = cairo_surface_write_to_png(surface, file_name);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) return writer_failure(status, "Cannot write image to output file. ");
  return 0;
}

int render_png_memory(const char* text, int size, unsigned char** bytes, size_t* length) {
  *bytes = nullptr;
  *length = 0;
  cairo_surface_t* surface = nullptr;
  if (int status = render_qr_surface(text, size, &surface)) return status;
  TextBuffer buffer;
  if (text_buffer_init(&buffer)) {
    cairo_surface_destroy(surface);
    return set_error_message(ERROR_IO, "Not enough memory. ");
  }
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, append_to_buffer, &buffer);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    text_buffer_release(&buffer);
    return writer_failure(status, "Cannot write image. ");
  }
  *bytes = static_cast<unsigned char*>(std::malloc(buffer.size ? buffer.size : 1));
  if (!*bytes) {
    text_buffer_release(&buffer);
    return set_error_message(ERROR_IO, "Not enough memory. ");
  }
  std::memcpy(*bytes, buffer.data, buffer.size);
  *length = buffer.size;
  text_buffer_release(&buffer);
  return 0;
}
