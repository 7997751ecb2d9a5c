// A composed surface written as PNG, to a file or into memory, with the library's I/O errors.
#pragma once

#include <cairo.h>

#include <cstddef>

// Creates or replaces the file, which is left as it was when the image cannot be written whole.
// Fails with -3 "Not enough memory. " or "Cannot write image to output file. ".
int write_png_file(cairo_surface_t* surface, const char* file_name);

// The PNG bytes in a new malloc'd block of *length bytes owned by the caller. Fails with -3
// "Not enough memory. " or "Cannot write image. ".
int write_png_memory(cairo_surface_t* surface, unsigned char** bytes, size_t* length);
