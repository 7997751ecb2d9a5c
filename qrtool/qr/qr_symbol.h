// Text to the module matrix of a QR Code model 2 symbol (ISO/IEC 18004): versions 1 to 40,
// levels L, M, Q, H, numeric, alphanumeric, byte and kanji segments chosen automatically, and
// the mask chosen by the penalty rules. No heap, no state kept between calls.
#pragma once

// Bytes of the output matrix: ceiling(177 x 177 / 8).
constexpr int QR_MATRIX_BYTES = 3917;

// level 0..3 = L, M, Q, H. version 0 takes the smallest that fits, 1..40 that version (which must
// not be smaller than the smallest that fits). length < 1: text is zero-terminated.
// out (QR_MATRIX_BYTES) is cleared, then module (row r, column c) is bit r x size + c from the
// most significant bit of the first byte, set when dark; no quiet zone.
// Returns the modules per side, or -1 (empty text, data too long, version too small, level or
// version out of range).
int qr_encode_symbol(int level, int version, const char* text, int length, unsigned char* out);

// Whether the module at (column x, row y) of a matrix of n modules per side is dark.
inline bool qr_module_dark(const unsigned char* matrix, int n, int x, int y) {
  const int k = y * n + x;
  return (matrix[k >> 3] & (0x80 >> (k & 7))) != 0;
}
