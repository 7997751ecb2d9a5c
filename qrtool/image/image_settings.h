// The image settings of this thread: background colour and pixel format of the surfaces the
// QR images are drawn on. Every thread starts with opaque white and 32-bit ARGB.
#pragma once

#include "qrtool/image/logo_cache.h"

struct ImageSettings {
  double background_red = 1.0;
  double background_green = 1.0;
  double background_blue = 1.0;
  double background_alpha = 1.0;
  int pixel_format = 0;  // a cairo_format_t code; 0 is CAIRO_FORMAT_ARGB32
  LogoCache logo_cache;  // off until set_logo_cache_budget
};

ImageSettings& image_settings();

void set_background_color(double red, double green, double blue, double alpha);
void set_image_format(int format);
