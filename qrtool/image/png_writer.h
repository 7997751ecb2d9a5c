// A composed surface written as PNG, to a file or into memory, with the library's I/O errors.
#pragma once

#include <cairo.h>

#include <cstddef>

#include "qrtool/base/text_buffer.h"

// Creates or replaces the file, which is left as it was when the image cannot be written whole.
// Fails with -3 "Not enough memory. " or "Cannot write image to output file. ".
int write_png_file(cairo_surface_t* surface, const char* file_name);

// The PNG bytes in a new malloc'd block of *length bytes owned by the caller. Fails with -3
// "Not enough memory. " or "Cannot write image. ".
int write_png_memory(cairo_surface_t* surface, unsigned char** bytes, size_t* length);

// The same two endings for PNG bytes made elsewhere: status is the writer's outcome, and on
// success buffer holds the bytes. The buffer is released either way.
int store_png_file(cairo_status_t status, TextBuffer* buffer, const char* file_name);
int store_png_memory(cairo_status_t status, TextBuffer* buffer, unsigned char** bytes, size_t* length);
