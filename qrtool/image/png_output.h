// The QR symbol of a text drawn with its quiet zone and written as PNG.
#pragma once

#include <cstddef>

// size 0 gives one pixel per module, quiet zone included. Creates or overwrites the file.
int render_png_file(const char* text, int size, const char* file_name);

// The PNG bytes in a new malloc'd block owned by the caller.
int render_png_memory(const char* text, int size, unsigned char** bytes, size_t* length);
