#include "qrtool/image/image_settings.h"

ImageSettings& image_settings() {
  thread_local ImageSettings settings;
  return settings;
}

void set_background_color(double red, double green, double blue, double alpha) {
  ImageSettings& s = image_settings();
  s.background_red = red;
  s.background_green = green;
  s.background_blue = blue;
  s.background_alpha = alpha;
}

void set_image_format(int format) { image_settings().pixel_format = format; }
