#include "qrtool/image/logo_frame.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "qrtool/base/error_state.h"
#include "qrtool/base/file_io.h"
#include "qrtool/codec/header.h"
#include "qrtool/image/cairo_library.h"
#include "qrtool/image/image_settings.h"
#include "qrtool/image/logo_cache.h"
#include "qrtool/image/logo_layout.h"
#include "qrtool/image/png_writer.h"
#include "qrtool/image/qr_raster.h"
#include "qrtool/qr/qr_symbol.h"

namespace {

struct Symbol {
  unsigned char matrix[QR_MATRIX_BYTES];
  int n;
};

cairo_status_t read_file(void* file, unsigned char* data, unsigned int length) {
  return std::fread(data, 1, length, static_cast<std::FILE*>(file)) == length ? CAIRO_STATUS_SUCCESS
                                                                             : CAIRO_STATUS_READ_ERROR;
}

// The logo image of path, from this thread's cache or freshly loaded (and offered to the cache).
int load_logo(const std::string& path, cairo_surface_t** out) {
  cairo_surface_t* logo = logo_cache_find(path.c_str());
  if (!logo) {
    // Only a regular file is read: a FIFO or a device named as the logo would never end.
    std::FILE* file = open_regular_file(path.c_str());
    if (!file) {
      if (errno == ENOMEM) return set_error_message(ERROR_IO, "Not enough memory. ");
      if (errno == ENOENT) return set_error_message(ERROR_MISSING_LOGO, "Cannot find logo file. ");
      return set_error_message(ERROR_MISSING_LOGO, "Cannot read logo file. ");
    }
    logo = cairo().image_surface_create_from_png_stream(read_file, file);
    std::fclose(file);
    if (cairo().surface_status(logo) == CAIRO_STATUS_SUCCESS) logo_cache_offer(path.c_str(), logo);
  }
  const cairo_status_t status = cairo().surface_status(logo);
  if (status == CAIRO_STATUS_SUCCESS) {
    *out = logo;
    return 0;
  }
  cairo().surface_destroy(logo);
  switch (status) {
    case CAIRO_STATUS_NO_MEMORY: return set_error_message(ERROR_IO, "Not enough memory. ");
    case CAIRO_STATUS_READ_ERROR:
      return set_error_message(ERROR_MISSING_LOGO, "Cannot read logo file. ");
    default: return set_error_message(ERROR_MISSING_LOGO, "Cannot create logo. ");
  }
}

cairo_surface_t* compose(cairo_surface_t* logo, const Symbol& symbol, int rotation, bool frame) {
  const LogoLayout at = logo_layout(cairo().image_surface_get_width(logo),
                                    cairo().image_surface_get_height(logo), rotation, frame);
  const ImageSettings& settings = image_settings();
  cairo_surface_t* out = cairo().image_surface_create(
      static_cast<cairo_format_t>(settings.pixel_format), at.width, at.height);
  cairo_t* cr = cairo().create(out);
  cairo().set_source_rgba(cr, settings.background_red, settings.background_green,
                          settings.background_blue, settings.background_alpha);
  cairo().rectangle(cr, 0, 0, at.width, at.height);
  cairo().fill(cr);
  cairo().set_source_surface(cr, logo, at.logo_x, at.logo_y);
  cairo().paint(cr);
  cairo().translate(cr, at.symbol_x, at.symbol_y);
  draw_modules(cr, symbol.matrix, symbol.n, at.symbol_side);
  cairo().destroy(cr);
  return out;
}

}  // namespace

int compose_logo_surface(cairo_surface_t** out, const char* text, int rotation, int variation,
                         bool frame, const char* logo_dir) {
  *out = nullptr;
  const size_t length = text ? std::strlen(text) : 0;
  uint16_t header = 0;
  if (int status = read_header(text, length, &header)) return status;
  const int kind = header_quorvex_type(header);

  // A text too long for any symbol is reported as the plain image reports it.
  Symbol symbol;
  if (int status = encode_text_symbol(text, symbol.matrix, &symbol.n)) return status;

  // Negative indexes are refused as well: they would name no logo file.
  if (variation < 0 || variation >= logo_variation_count) {
    return set_error_message(ERROR_ILLEGAL_ARGUMENT, "Illegal argument value for logo variation.");
  }
  if (rotation < 0 || rotation >= logo_rotation_count) {
    return set_error_message(ERROR_ILLEGAL_ARGUMENT, "Illegal argument value for logo rotation.");
  }
  if (kind >= logo_kind_count) {
    return set_error_message(ERROR_MISSING_LOGO,
                             "Creating QR code images with logo is currently supported only for "
                             "PAY, INVOICE or INVOICE ITEMS quorvex.");
  }

  const std::string path =
      std::string(logo_dir ? logo_dir : "") + logo_file_name(kind, rotation, variation, frame);
  if (!load_cairo()) return ERROR_IO;
  cairo_surface_t* logo = nullptr;
  if (int status = load_logo(path, &logo)) return status;
  *out = compose(logo, symbol, rotation, frame);
  cairo().surface_destroy(logo);  // the cache keeps its own reference
  return 0;
}

int render_logo_png_file(const char* text, int rotation, int variation, bool frame,
                         const char* logo_dir, const char* file_name) {
  cairo_surface_t* surface = nullptr;
  if (int status = compose_logo_surface(&surface, text, rotation, variation, frame, logo_dir)) {
    return status;
  }
  const int status = write_png_file(surface, file_name);
  cairo().surface_destroy(surface);
  return status;
}

int render_logo_png_memory(const char* text, int rotation, int variation, bool frame,
                           const char* logo_dir, unsigned char** out_bytes, size_t* out_length) {
  *out_bytes = nullptr;
  *out_length = 0;
  cairo_surface_t* surface = nullptr;
  if (int status = compose_logo_surface(&surface, text, rotation, variation, frame, logo_dir)) {
    return status;
  }
  const int status = write_png_memory(surface, out_bytes, out_length);
  cairo().surface_destroy(surface);
  return status;
}
