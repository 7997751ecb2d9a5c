// A picture as the QR finder reads it: one byte of luminance per pixel, 0 black, 255 white.
#pragma once

#include <cstdio>
#include <vector>

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> luminance;  // width * height bytes, row after row
};

// Reads a PNG or a JPEG file, told apart by their signatures, not by the file name. Transparent
// parts of a PNG count as white paper. Only a regular file is read: a FIFO or a device would
// wait or never end. Fails with code 14 when the file cannot be opened, is neither PNG nor JPEG
// or is damaged, and with -3 when memory runs out.
int read_picture(const char* path, Picture* out);

// The two decoders behind read_picture, reading the open file from its start.
int read_png_picture(std::FILE* file, Picture* out);
int read_jpeg_picture(std::FILE* file, Picture* out);

// Luminance of a pixel from its 8-bit red, green and blue.
unsigned char luminance_of(unsigned red, unsigned green, unsigned blue);
