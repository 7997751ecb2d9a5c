#include "qrtool/image/png_writer.h"

#include <cstdlib>
#include <cstring>

#include "qrtool/base/error_state.h"
#include "qrtool/base/file_io.h"
#include "qrtool/base/text_buffer.h"
#include "qrtool/image/cairo_library.h"

namespace {

// A buffer that cannot grow must not pass for a written image: cairo reports it as out of memory.
cairo_status_t append(void* buffer, const unsigned char* data, unsigned int length) {
  if (text_buffer_write(static_cast<TextBuffer*>(buffer), data, length)) return CAIRO_STATUS_NO_MEMORY;
  return CAIRO_STATUS_SUCCESS;
}

int write_failure(cairo_status_t status, const char* message) {
  return set_error_message(ERROR_IO, status == CAIRO_STATUS_NO_MEMORY ? "Not enough memory. " : message);
}

// The surface's PNG bytes in buffer, from cairo's stream writer.
cairo_status_t png_bytes(cairo_surface_t* surface, TextBuffer* buffer) {
  if (text_buffer_init(buffer)) return CAIRO_STATUS_NO_MEMORY;
  const cairo_status_t status = cairo().surface_write_to_png_stream(surface, append, buffer);
  if (status != CAIRO_STATUS_SUCCESS) text_buffer_release(buffer);
  return status;
}

}  // namespace

int store_png_file(cairo_status_t status, TextBuffer* buffer, const char* file_name) {
  if (status != CAIRO_STATUS_SUCCESS) return write_failure(status, "Cannot write image to output file. ");
  // The bytes were made in memory first: the file is replaced only by a complete image.
  const int written = replace_file(file_name, buffer->data, buffer->size);
  text_buffer_release(buffer);
  if (written) return set_error_message(ERROR_IO, "Cannot write image to output file. ");
  return 0;
}

int store_png_memory(cairo_status_t status, TextBuffer* buffer, unsigned char** bytes, size_t* length) {
  *bytes = nullptr;
  *length = 0;
  if (status != CAIRO_STATUS_SUCCESS) return write_failure(status, "Cannot write image. ");
  *bytes = static_cast<unsigned char*>(std::malloc(buffer->size ? buffer->size : 1));
  if (*bytes) {
    std::memcpy(*bytes, buffer->data, buffer->size);
    *length = buffer->size;
  }
  text_buffer_release(buffer);
  return *bytes ? 0 : set_error_message(ERROR_IO, "Not enough memory. ");
}

int write_png_file(cairo_surface_t* surface, const char* file_name) {
  TextBuffer buffer;
  return store_png_file(png_bytes(surface, &buffer), &buffer, file_name);
}

int write_png_memory(cairo_surface_t* surface, unsigned char** bytes, size_t* length) {
  TextBuffer buffer;
  return store_png_memory(png_bytes(surface, &buffer), &buffer, bytes, length);
}
