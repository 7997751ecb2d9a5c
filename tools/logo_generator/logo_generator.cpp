// Draws the quorvex logo images: for every document kind, rotation and colour variation a frame
// that holds the QR symbol and a strip that lies beside it, each carrying the kind's word on the
// side the rotation names.
//
// usage: logo_generator <output directory>
//
// Frames are 600 pixels across the symbol plus a 150-pixel band, strips 600 x 120, so that a code
// printed at 5 cm on an invoice still has some 300 pixels per inch. Everything but the drawing
// is transparent, so the composed image shows the background colour chosen at render time.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "qrtool/image/logo_layout.h"

namespace {

constexpr int symbol_length = 600;  // the frame's and the strip's length along the symbol
constexpr int frame_band = 150;     // thickness of the frame's word band
constexpr int strip_band = 120;     // thickness of a strip
constexpr double border = 6;        // frame line, inside the symbol margin (9 px at 600)

struct Rgb {
  double r, g, b;
};

struct Palette {
  Rgb line;  // frame line
  Rgb band;  // band and strip fill
  Rgb ink;   // word, caption and emblem
};

Rgb hex(unsigned v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }

// dark, medium, light, gray
const Palette palettes[logo_variation_count] = {
    {hex(0x12355B), hex(0x12355B), hex(0xFFFFFF)},
    {hex(0x2E75B6), hex(0x2E75B6), hex(0xFFFFFF)},
    {hex(0x8FB4DC), hex(0xC9DDF2), hex(0x12355B)},
    {hex(0x5A5A5A), hex(0x5A5A5A), hex(0xFFFFFF)},
};

const char* const kind_words[logo_kind_count] = {"PAY", "INVOICE", "ITEMS"};

void set_color(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void rounded_rectangle(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// The quorvex emblem: a finder-like square ring around a solid core, side e, centred at (cx, cy).
void draw_emblem(cairo_t* cr, double cx, double cy, double e, Rgb ink) {
  set_color(cr, ink);
  const double ring = e * 0.16;
  rounded_rectangle(cr, cx - e / 2, cy - e / 2, e, e, e * 0.18);
  rounded_rectangle(cr, cx - e / 2 + ring, cy - e / 2 + ring, e - 2 * ring, e - 2 * ring, e * 0.08);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  const double core = e * 0.4;
  rounded_rectangle(cr, cx - core / 2, cy - core / 2, core, core, core * 0.15);
  cairo_fill(cr);
}

// Emblem, caption "quorvex" and the kind's word, centred at the origin on a band of length
// `length` and thickness `thickness` that runs along the x axis.
void draw_band_content(cairo_t* cr, double length, double thickness, const char* word, Rgb ink) {
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  double emblem = thickness * 0.52;
  double word_size = thickness * 0.40;
  double caption_size = thickness * 0.17;
  cairo_text_extents_t word_ext, caption_ext;
  auto measure = [&] {
    cairo_set_font_size(cr, word_size);
    cairo_text_extents(cr, word, &word_ext);
    cairo_set_font_size(cr, caption_size);
    cairo_text_extents(cr, "quorvex", &caption_ext);
  };
  measure();
  const double gap_ratio = 0.22;
  double text_width = std::fmax(word_ext.x_advance, caption_ext.x_advance);
  double total = emblem + emblem * gap_ratio + text_width;
  const double room = length * 0.86;
  if (total > room) {  // long words shrink the whole group, never overflow the band
    const double k = room / total;
    emblem *= k;
    word_size *= k;
    caption_size *= k;
    measure();
    text_width = std::fmax(word_ext.x_advance, caption_ext.x_advance);
    total = emblem + emblem * gap_ratio + text_width;
  }
  const double left = -total / 2;
  draw_emblem(cr, left + emblem / 2, 0, emblem, ink);

  // Caption above the word, both starting at the same x, the pair centred across the band.
  const double line_gap = caption_size * 0.35;
  const double caption_cap = caption_size * 0.72;  // cap heights of the bold face
  const double word_cap = word_size * 0.72;
  const double block = caption_cap + line_gap + word_cap;
  const double text_x = left + emblem * (1 + gap_ratio);
  const double caption_base = -block / 2 + caption_cap;
  set_color(cr, ink);
  cairo_set_font_size(cr, caption_size);
  cairo_move_to(cr, text_x - caption_ext.x_bearing, caption_base);
  cairo_show_text(cr, "quorvex");
  cairo_set_font_size(cr, word_size);
  cairo_move_to(cr, text_x - word_ext.x_bearing, block / 2);
  cairo_show_text(cr, word);
}

// The band content placed in the rectangle (x, y, w, h); on the left and right sides the words
// run along the side, read from bottom to top on the left and from top to bottom on the right.
void place_band(cairo_t* cr, int rotation, double x, double y, double w, double h, const char* word,
                Rgb ink) {
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  const bool along_x = rotation == kLogoBottom || rotation == kLogoTop;
  if (rotation == kLogoLeft) cairo_rotate(cr, -M_PI / 2);
  if (rotation == kLogoRight) cairo_rotate(cr, M_PI / 2);
  draw_band_content(cr, along_x ? w : h, along_x ? h : w, word, ink);
  cairo_restore(cr);
}

// The band's rectangle: the side of the image that the rotation names.
void band_rect(int rotation, int w, int h, int band, double out[4]) {
  switch (rotation) {
    case kLogoBottom: out[0] = 0, out[1] = h - band, out[2] = w, out[3] = band; break;
    case kLogoTop: out[0] = 0, out[1] = 0, out[2] = w, out[3] = band; break;
    case kLogoLeft: out[0] = 0, out[1] = 0, out[2] = band, out[3] = h; break;
    default: out[0] = w - band, out[1] = 0, out[2] = band, out[3] = h; break;
  }
}

cairo_surface_t* draw_frame(int kind, int rotation, const Palette& p) {
  const bool along_x = rotation == kLogoBottom || rotation == kLogoTop;
  const int w = along_x ? symbol_length : symbol_length + frame_band;
  const int h = along_x ? symbol_length + frame_band : symbol_length;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);

  // The corner radii are small enough that the line's inner edge stays outside the symbol's
  // square, which starts at the margin (9 px) from the edge.
  const double outer_radius = 15;
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  set_color(cr, p.line);
  rounded_rectangle(cr, 0, 0, w, h, outer_radius);
  rounded_rectangle(cr, border, border, w - 2 * border, h - 2 * border, outer_radius - border);
  cairo_fill(cr);

  double band[4];
  band_rect(rotation, w, h, frame_band, band);
  cairo_save(cr);
  cairo_rectangle(cr, band[0], band[1], band[2], band[3]);
  cairo_clip(cr);
  set_color(cr, p.band);
  rounded_rectangle(cr, 0, 0, w, h, outer_radius);
  cairo_fill(cr);
  cairo_restore(cr);
  place_band(cr, rotation, band[0], band[1], band[2], band[3], kind_words[kind], p.ink);

  cairo_destroy(cr);
  return surface;
}

cairo_surface_t* draw_strip(int kind, int rotation, const Palette& p) {
  const bool along_x = rotation == kLogoBottom || rotation == kLogoTop;
  const int w = along_x ? symbol_length : strip_band;
  const int h = along_x ? strip_band : symbol_length;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  set_color(cr, p.band);
  rounded_rectangle(cr, 0, 0, w, h, 14);
  cairo_fill(cr);
  place_band(cr, rotation, 0, 0, w, h, kind_words[kind], p.ink);
  cairo_destroy(cr);
  return surface;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: logo_generator <output directory>\n");
    return 2;
  }
  std::string dir = argv[1];
  if (!dir.empty() && dir.back() != '/') dir += '/';
  for (int kind = 0; kind < logo_kind_count; ++kind) {
    for (int rotation = 0; rotation < logo_rotation_count; ++rotation) {
      for (int variation = 0; variation < logo_variation_count; ++variation) {
        for (bool frame : {true, false}) {
          const Palette& p = palettes[variation];
          cairo_surface_t* s = frame ? draw_frame(kind, rotation, p) : draw_strip(kind, rotation, p);
          const std::string path = dir + logo_file_name(kind, rotation, variation, frame);
          const cairo_status_t status = cairo_surface_write_to_png(s, path.c_str());
          cairo_surface_destroy(s);
          if (status != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "logo_generator: cannot write %s: %s\n", path.c_str(),
                         cairo_status_to_string(status));
            return 1;
          }
        }
      }
    }
  }
  // Font caches held until exit would be reported by the leak checker of sanitizer builds.
  cairo_debug_reset_static_data();
  FcFini();
  return 0;
}
