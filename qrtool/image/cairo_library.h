// The system's cairo, loaded when an image first needs it rather than when the program starts:
// with its fonts and X11 libraries it costs a plain quorvexqr run more than the whole rest of
// the work, and the plain image without logo is drawn without it (plain_png.h).
#pragma once

#include <cairo.h>

struct CairoLibrary {
  decltype(&cairo_image_surface_create) image_surface_create;
  decltype(&cairo_image_surface_create_from_png_stream) image_surface_create_from_png_stream;
  decltype(&cairo_image_surface_get_width) image_surface_get_width;
  decltype(&cairo_image_surface_get_height) image_surface_get_height;
  decltype(&cairo_surface_status) surface_status;
  decltype(&cairo_surface_reference) surface_reference;
  decltype(&cairo_surface_destroy) surface_destroy;
  decltype(&cairo_surface_write_to_png_stream) surface_write_to_png_stream;
  decltype(&cairo_create) create;
  decltype(&cairo_destroy) destroy;
  decltype(&cairo_set_antialias) set_antialias;
  decltype(&cairo_set_source_rgb) set_source_rgb;
  decltype(&cairo_set_source_rgba) set_source_rgba;
  decltype(&cairo_set_source_surface) set_source_surface;
  decltype(&cairo_scale) scale;
  decltype(&cairo_translate) translate;
  decltype(&cairo_rectangle) rectangle;
  decltype(&cairo_fill) fill;
  decltype(&cairo_paint) paint;
};

// Loads the library on the first call. Null when it cannot be loaded, with -3 "Cannot load the
// image library libcairo.so.2. " recorded.
const CairoLibrary* load_cairo();

// The loaded library, for code that holds a surface (which only a loaded library can have made).
const CairoLibrary& cairo();
