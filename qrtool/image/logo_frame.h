// The QR symbol composed into a quorvex logo image read from the logo directory.
#pragma once

// rotation 0..3 (bottom, top, left, right), variation 0..3 (dark, medium, light, gray);
// logo_dir is a prefix of the logo file name and ends with a directory separator.
int render_logo_png_file(const char* text, int rotation, int variation, bool frame,
                         const char* logo_dir, const char* file_name);
