#include "qrtool/image/logo_layout.h"

#include <array>
#include <cmath>

namespace {

constexpr std::array<const char*, logo_kind_count> kind_words = {"pay", "invoice", "items"};
constexpr std::array<const char*, logo_rotation_count> rotation_words = {"bottom", "top", "left",
                                                                         "right"};
constexpr std::array<const char*, logo_variation_count> variation_words = {"dark", "medium",
                                                                           "light", "gray"};

LogoLayout frame_layout(int w, int h, int rotation) {
  // The frame's width across the symbol is the base; the margin keeps the symbol off the
  // frame's border line and is deliberately not rounded.
  const bool vertical = rotation == kLogoBottom || rotation == kLogoTop;
  const double base = vertical ? w : h;
  const double m = base * 0.015;
  LogoLayout layout{w, h, 0, 0, m, m, static_cast<int>(std::ceil(base - 2 * m))};
  if (rotation == kLogoTop) layout.symbol_y = m + h - w;
  if (rotation == kLogoLeft) layout.symbol_x = m + w - h;
  return layout;
}

LogoLayout strip_layout(int w, int h, int rotation) {
  switch (rotation) {
    case kLogoBottom: return {w, w + h, 0, double(w), 0, 0, w};
    case kLogoTop: return {w, w + h, 0, 0, 0, double(h), w};
    case kLogoLeft: return {w + h, h, 0, 0, double(w), 0, h};
    default: return {w + h, h, double(h), 0, 0, 0, h};
  }
}

}  // namespace

std::string logo_file_name(int kind, int rotation, int variation, bool frame) {
  std::string name = kind_words[kind];
  name += '-';
  name += rotation_words[rotation];
  name += '-';
  name += variation_words[variation];
  if (!frame) name += "-no_frame";
  name += ".png";
  return name;
}

LogoLayout logo_layout(int logo_width, int logo_height, int rotation, bool frame) {
  return frame ? frame_layout(logo_width, logo_height, rotation)
               : strip_layout(logo_width, logo_height, rotation);
}
