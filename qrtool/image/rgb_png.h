// An opaque 8-bit RGB image written as PNG with the choices of libpng's defaults, which cairo's
// writer keeps for such an image: no interlace, the adaptive row filter (png_row_filter.h),
// zlib at its default level with the filtered strategy and the window shrunk to the image,
// IDAT chunks of 8192 bytes, and a white background chunk. The same rows give the same bytes.
#pragma once

#include <functional>

#include "qrtool/base/text_buffer.h"

// Pixel row y (0 <= y < height) of width RGB triples; the pointer is read before the next call.
using RgbRow = std::function<const unsigned char*(int y)>;

// Appends the PNG file of the width x height image to buffer; false when memory runs out.
bool write_rgb_png(int width, int height, const RgbRow& row, TextBuffer* buffer);
