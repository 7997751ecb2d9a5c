// The rule-made parts of the symbol: GF(256), generator polynomials, Reed-Solomon, BCH codes.
#include <gtest/gtest.h>

#include <bitset>
#include <vector>

#include "qrtool/qr/matrix.h"
#include "qrtool/qr/reed_solomon.h"

namespace {

using qr::kField;

// Multiplication in GF(256) by shift and reduce, without the tables under test.
int slow_multiply(int a, int b) {
  int product = 0;
  for (; b; b >>= 1) {
    if (b & 1) product ^= a;
    a <<= 1;
    if (a & 0x100) a ^= 0x11D;
  }
  return product;
}

TEST(GaloisField, TablesAgreeWithShiftAndReduce) {
  int x = 1;
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(kField.exp[i], x) << i;
    if (i < 255) {
      EXPECT_EQ(kField.log[x], i) << i;
    }
    x = slow_multiply(x, 2);
  }
  EXPECT_EQ(kField.log[0], 0);
  EXPECT_EQ(kField.log[1], 0);
  for (int a = 0; a < 256; a += 7) {
    for (int b = 0; b < 256; b += 5) EXPECT_EQ(qr::gf_multiply(a, b), slow_multiply(a, b));
  }
}

// The polynomial with leading 1 and the tabulated exponents, evaluated at x.
int evaluate_generator(int n, int x) {
  int value = 1;
  for (int j = 0; j < n; ++j) value = slow_multiply(value, x) ^ kField.exp[qr::kGenerators[n][j]];
  return value;
}

TEST(Generators, RowsOfTheStandardAndRootsAlphaZeroToNMinusOne) {
  const std::vector<int> g7 = {87, 229, 146, 149, 238, 102, 21};
  const std::vector<int> g10 = {251, 67, 46, 61, 118, 70, 64, 94, 32, 45};
  EXPECT_EQ(std::vector<int>(qr::kGenerators[7].begin(), qr::kGenerators[7].begin() + 7), g7);
  EXPECT_EQ(std::vector<int>(qr::kGenerators[10].begin(), qr::kGenerators[10].begin() + 10), g10);
  for (int n : {7, 10, 13, 15, 16, 17, 18, 20, 22, 24, 26, 28, 30, 68}) {
    for (int i = 0; i < n; ++i) EXPECT_EQ(evaluate_generator(n, kField.exp[i]), 0) << n << " " << i;
    EXPECT_NE(evaluate_generator(n, kField.exp[n]), 0) << n;
  }
}

TEST(ReedSolomon, CodewordsOfABlockVanishAtTheGeneratorRoots) {
  // data followed by its correction is a multiple of the generator, whatever the data.
  for (int n : {7, 18, 30}) {
    std::vector<uint8_t> block(120);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 37 + n);
    const int d = static_cast<int>(block.size()) - n;
    block[0] = 0;  // a zero lead is a step of its own
    qr::compute_ec_codewords(block.data(), d, n, block.data() + d);
    for (int i = 0; i < n; ++i) {
      int value = 0;
      for (uint8_t c : block) value = slow_multiply(value, kField.exp[i]) ^ c;
      EXPECT_EQ(value, 0) << "n " << n << " root " << i;
    }
  }
}

TEST(Bch, VersionAndFormatInformation) {
  EXPECT_EQ(qr::version_bits(7), 0x07C94);
  EXPECT_EQ(qr::version_bits(21), 0x15683);
  EXPECT_EQ(qr::version_bits(40), 0x28C69);
  // Level M (indicator 00) with mask 0 is the all-zero word, XORed with the format mask.
  EXPECT_EQ(qr::format_bits(1, 0), 0x5412);
  EXPECT_EQ(qr::format_bits(0, 0), 0x77C4);
  EXPECT_EQ(qr::format_bits(2, 5), 0x2183);
  EXPECT_EQ(qr::format_bits(3, 7), 0x083B);
  // BCH(15,5) keeps every two format words at least 7 bits apart, BCH(18,6) version words 8.
  for (int a = 0; a < 32; ++a) {
    for (int b = a + 1; b < 32; ++b) {
      const int distance = std::bitset<15>(qr::format_bits(a >> 3, a & 7) ^ qr::format_bits(b >> 3, b & 7)).count();
      EXPECT_GE(distance, 7) << a << " " << b;
    }
  }
  for (int a = 7; a <= 40; ++a) {
    for (int b = a + 1; b <= 40; ++b) EXPECT_GE(std::bitset<18>(qr::version_bits(a) ^ qr::version_bits(b)).count(), 8u);
  }
}

}  // namespace
