// Quorvex texts of each document kind, small logo images, and a real QR decoder for the
// composed images of the logo tests.
#pragma once

#include <cairo.h>

#include <string>

// A complete frame (header, length, LZMA stream of checksum and text) as base32hex.
std::string quorvex_text(unsigned char header0, unsigned char header1, const std::string& fields);
// A text of the quorvex type 0 Pay, 1 Invoice, 2 InvoiceItems (or any other type up to 15).
std::string kind_text(int quorvex_type);

// A logo image of w x h: transparent inside, with an opaque border line of the given colour.
void write_logo(const std::string& path, int w, int h, double red = 0.8, double green = 0.1,
                double blue = 0.1);

// The text that ZXing reads from the image (transparent pixels count as white), or "" when
// it finds no QR code.
std::string decode_surface(cairo_surface_t* image);
std::string decode_png(const std::string& path);

// Width and height of a PNG file.
void png_size(const std::string& path, int* width, int* height);
