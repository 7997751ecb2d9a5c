// The module matrix of a QR symbol: function patterns, version and format information, and the
// placement of the codewords.
#pragma once

#include <cstdint>

#include "qrtool/qr/encoder_state.h"

namespace qr {

// Format-information level indicators of L, M, Q, H.
constexpr int kLevelIndicator[kLevelCount] = {0b01, 0b00, 0b11, 0b10};

// BCH(18,6) codeword of the version: the version in the top 6 bits, the remainder below.
constexpr int version_bits(int version) {
  int remainder = version;
  for (int i = 0; i < 12; ++i) remainder = (remainder << 1) ^ ((remainder >> 11) * 0x1F25);
  return version << 12 | remainder;
}

// BCH(15,5) codeword of level and mask, XORed with the format mask pattern.
constexpr int format_bits(int level, int mask) {
  const int data = kLevelIndicator[level] << 3 | mask;
  int remainder = data;
  for (int i = 0; i < 10; ++i) remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
  return (data << 10 | remainder) ^ 0x5412;
}

// Clears the matrix to the version's size and draws every function pattern; the format areas
// are reserved as light until write_format_information fills them.
void draw_function_patterns(int version, ModuleMatrix* m);

// Places the codewords from the bottom-right corner in two-module columns, skipping function
// modules.
void place_codewords(const uint8_t* codewords, int count, ModuleMatrix* m);

// Writes both copies of the format information and the dark module.
void write_format_information(int level, int mask, ModuleMatrix* m);

}  // namespace qr
