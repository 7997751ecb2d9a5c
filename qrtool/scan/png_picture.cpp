#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "qrtool/base/error_state.h"
#include "qrtool/scan/picture.h"

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;


// The PNG painted on white paper, so that transparent and half-transparent pixels read as the
// printed code would look.
Surface on_white(cairo_surface_t* png) {
  const int width = cairo_image_surface_get_width(png);
  const int height = cairo_image_surface_get_height(png);
  Surface paper(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
  const Context cr(cairo_create(paper.get()), cairo_destroy);
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  cairo_set_source_surface(cr.get(), png, 0, 0);
  cairo_paint(cr.get());
  cairo_surface_flush(paper.get());
  return paper;
}

cairo_status_t read_bytes(void* file, unsigned char* data, unsigned int length) {
  return std::fread(data, 1, length, static_cast<std::FILE*>(file)) == length ? CAIRO_STATUS_SUCCESS
                                                                             : CAIRO_STATUS_READ_ERROR;
}

}  // namespace

int read_png_picture(std::FILE* file, Picture* out) {
  const Surface png(cairo_image_surface_create_from_png_stream(read_bytes, file), cairo_surface_destroy);
  // cairo's PNG reader gives every error of libpng (a damaged chunk, a bad checksum) as "no
  // memory", its most likely cause when writing: when reading, a damaged file is far likelier.
  if (cairo_surface_status(png.get())) return set_error_message(ERROR_PICTURE_FILE, "Cannot read PNG picture. ");
  const Surface paper = on_white(png.get());
  if (cairo_surface_status(paper.get())) return set_error_message(ERROR_IO, "Not enough memory. ");

  const int width = cairo_image_surface_get_width(paper.get());
  const int height = cairo_image_surface_get_height(paper.get());
  const int stride = cairo_image_surface_get_stride(paper.get());
  const unsigned char* data = cairo_image_surface_get_data(paper.get());
  out->width = width;
  out->height = height;
  out->luminance.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // RGB24 pixels are native 32-bit words with red, green and blue from the high byte down.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    unsigned char* grey = out->luminance.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      grey[x] = luminance_of((row[x] >> 16) & 0xFF, (row[x] >> 8) & 0xFF, row[x] & 0xFF);
    }
  }
  return 0;
}
