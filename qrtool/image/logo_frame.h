// The QR symbol composed into a quorvex logo image read from the logo directory: inside a frame
// image, or beside a logo strip. The logo file is chosen by the document kind of the text's
// header, the rotation, the colour variation and the frame flag.
#pragma once

#include <cairo.h>

#include <cstddef>

// rotation 0..3 (bottom, top, left, right), variation 0..3 (dark, medium, light, gray);
// logo_dir is a prefix of the logo file name and ends with a directory separator.
// On success *out is a new surface owned by the caller.
int compose_logo_surface(cairo_surface_t** out, const char* text, int rotation, int variation,
                         bool frame, const char* logo_dir);

int render_logo_png_file(const char* text, int rotation, int variation, bool frame,
                         const char* logo_dir, const char* file_name);

// On success *out_bytes is a new malloc'd block of *out_length PNG bytes owned by the caller.
int render_logo_png_memory(const char* text, int rotation, int variation, bool frame,
                           const char* logo_dir, unsigned char** out_bytes, size_t* out_length);
