// The QR symbol of a text drawn with cairo: the modules with their four-module quiet zone.
#pragma once

#include <cairo.h>

// Light modules around the symbol on every side (ISO/IEC 18004, the quiet zone).
constexpr int kQuietZone = 4;

// Encodes text at level L with the smallest version into matrix (QR_MATRIX_BYTES) and stores
// the modules per side in n. A text that cannot be encoded (empty, or too long for any symbol)
// records ERROR_QR and returns it.
int encode_text_symbol(const char* text, unsigned char* matrix, int* n);

// Draws the n x n matrix with its quiet zone into the square (0, 0)-(size, size) of the
// context's user space: black, one filled rectangle per dark module, no antialiasing.
void draw_modules(cairo_t* cr, const unsigned char* matrix, int n, double size);

// A new surface in this thread's pixel format and background holding the symbol of text;
// size 0 gives one pixel per module. The caller owns *surface.
int render_qr_surface(const char* text, int size, cairo_surface_t** surface);
