// Reed-Solomon error correction of QR Code over GF(256) with the field polynomial
// x^8 + x^4 + x^3 + x^2 + 1, and the block split and interleaving of the codewords.
#pragma once

#include <array>
#include <cstdint>

#include "qrtool/qr/version_table.h"

namespace qr {

constexpr int kFieldPolynomial = 0x11D;
constexpr int kMaxEcCodewords = 68;  // the longest generator polynomial tabulated by the standard

struct GaloisField {
  std::array<uint8_t, 256> exp{};  // alpha^i for i = 0..255
  std::array<uint8_t, 256> log{};  // log of 0 and of 1 are both 0; log 0 is never looked up
};

constexpr GaloisField make_galois_field() {
  GaloisField field;
  int x = 1;
  for (int i = 0; i < 256; ++i) {
    field.exp[i] = static_cast<uint8_t>(x);
    if (i < 255) field.log[x] = static_cast<uint8_t>(i);
    x <<= 1;
    if (x & 0x100) x ^= kFieldPolynomial;
  }
  field.log[1] = 0;
  return field;
}

inline constexpr GaloisField kField = make_galois_field();

constexpr uint8_t gf_multiply(uint8_t a, uint8_t b) {
  if (a == 0 || b == 0) return 0;
  return kField.exp[(kField.log[a] + kField.log[b]) % 255];
}

// Generator polynomial (x - a^0)(x - a^1)...(x - a^(n-1)) as the a-exponents of its n
// coefficients below the leading one, highest degree first.
using GeneratorExponents = std::array<uint8_t, kMaxEcCodewords>;

constexpr GeneratorExponents make_generator(int n) {
  std::array<uint8_t, kMaxEcCodewords + 1> coefficient{};  // coefficient[0] leads
  coefficient[0] = 1;
  for (int i = 0; i < n; ++i) {
    const uint8_t root = kField.exp[i];
    for (int j = i + 1; j >= 1; --j) {
      coefficient[j] = static_cast<uint8_t>(coefficient[j] ^ gf_multiply(coefficient[j - 1], root));
    }
  }
  GeneratorExponents exponents{};
  for (int j = 0; j < n; ++j) exponents[j] = kField.log[coefficient[j + 1]];
  return exponents;
}

constexpr std::array<GeneratorExponents, kMaxEcCodewords + 1> make_generators() {
  std::array<GeneratorExponents, kMaxEcCodewords + 1> table{};
  for (int n = 1; n <= kMaxEcCodewords; ++n) table[n] = make_generator(n);
  return table;
}

inline constexpr std::array<GeneratorExponents, kMaxEcCodewords + 1> kGenerators = make_generators();

// The n error-correction codewords of the d data codewords of one block.
void compute_ec_codewords(const uint8_t* data, int d, int n, uint8_t* ec);

// Cuts the data codewords of version and level into blocks, computes their error correction and
// writes the interleaved sequence (the version's total codeword count) to out.
void add_ec_and_interleave(const uint8_t* data, int version, int level, uint8_t* out);

}  // namespace qr
