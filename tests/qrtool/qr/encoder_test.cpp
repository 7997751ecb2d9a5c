#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "qrtool/qr/mask.h"
#include "qrtool/qr/matrix.h"
#include "qrtool/qr/segments.h"
#include "qrtool/qr/version_table.h"
#include "qrtool/qr/qr_symbol.h"
#include "qrtool/qr/symbol_encoder.h"
#include "tests/qrtool/qr/decoders.h"

namespace {

using qr::EncoderState;

// The state is about 90 KB: keep it off the test's stack.
struct Encoded {
  std::unique_ptr<EncoderState> state = std::make_unique<EncoderState>();
  std::vector<unsigned char> out = std::vector<unsigned char>(QR_MATRIX_BYTES, 0xFF);
  int result = 0;
};

Encoded encode(int level, int version, const std::string& text) {
  Encoded e;
  e.result = qr::encode_symbol(level, version, text.data(), static_cast<int>(text.size()), e.out.data(),
                               e.state.get());
  return e;
}

std::vector<int> bytes_of(const uint8_t* p, int n) { return std::vector<int>(p, p + n); }

TEST(QrEncoder, HelloWorldAtLevelMMatchesTheWorkedExample) {
  const Encoded e = encode(1, 0, "HELLO WORLD");
  ASSERT_EQ(e.result, 21);
  EXPECT_EQ(e.state->version, 1);
  const std::vector<int> data = {0x20, 0x5B, 0x0B, 0x78, 0xD1, 0x72, 0xDC, 0x4D,
                                 0x43, 0x40, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
  const std::vector<int> ec = {0xC4, 0x23, 0x27, 0x77, 0xEB, 0xD7, 0xE7, 0xE2, 0x5D, 0x17};
  EXPECT_EQ(bytes_of(e.state->codewords, 16), data);
  EXPECT_EQ(bytes_of(e.state->codewords + 16, 10), ec);
  EXPECT_EQ(e.state->mask, 0);
  EXPECT_EQ(zxing_decode_matrix(e.out.data(), e.result), "HELLO WORLD");
}

TEST(QrEncoder, HelloWorldAtLevelLIsVersion1) {
  const Encoded e = encode(0, 0, "HELLO WORLD");
  EXPECT_EQ(e.result, 21);
  EXPECT_EQ(zxing_decode_matrix(e.out.data(), e.result), "HELLO WORLD");
}

bool all_zero(const std::vector<unsigned char>& out) {
  for (unsigned char b : out) {
    if (b) return false;
  }
  return true;
}

TEST(QrEncoder, DataFillingTheCapacityGetsNoTerminatorAndNoPad) {
  // 34 digits at 1-M: 4 + 10 + 11 x 10 + 4 = 128 bits, the 16 data codewords exactly.
  const std::string digits = "0123456789012345678901234567890123";
  const Encoded e = encode(1, 0, digits);
  ASSERT_EQ(e.result, 21);
  auto segments = std::make_unique<qr::SegmentList>();
  auto bits = std::make_unique<qr::BitStream>();
  qr::encode_segments(reinterpret_cast<const uint8_t*>(digits.data()), 34, 0, segments.get(), bits.get());
  ASSERT_EQ(bits->bit_count, 128);
  EXPECT_EQ(bytes_of(e.state->codewords, 16), bytes_of(bits->bytes, 16));
  EXPECT_EQ(zxing_decode_matrix(e.out.data(), e.result), digits);

  // Six digits fewer leave 20 bits: a 4-bit terminator, then two pad codewords.
  const Encoded shorter = encode(1, 0, digits.substr(0, 28));
  EXPECT_EQ(shorter.state->codewords[13] & 0x0F, 0);
  EXPECT_EQ(shorter.state->codewords[14], 0xEC);
  EXPECT_EQ(shorter.state->codewords[15], 0x11);
  EXPECT_EQ(zxing_decode_matrix(shorter.out.data(), shorter.result), digits.substr(0, 28));
}

TEST(QrEncoder, FunctionPatternsLeaveExactlyTheCodewordModules) {
  for (int version = 1; version <= qr::kMaxVersion; ++version) {
    auto m = std::make_unique<qr::ModuleMatrix>();
    qr::draw_function_patterns(version, m.get());
    int free_cells = 0;
    for (int r = 0; r < m->size; ++r) {
      for (int c = 0; c < m->size; ++c) free_cells += !(m->cell[r][c] & qr::kFunction);
    }
    const int codeword_bits = 8 * qr::version_info(version).total_codewords;
    EXPECT_GE(free_cells, codeword_bits) << version;
    EXPECT_LT(free_cells, codeword_bits + 8) << version;  // at most 7 remainder bits
  }
}

TEST(QrEncoder, AlignmentAndVersionInformationWhereTheVersionHasThem) {
  // Version 1 has no alignment pattern: its bottom-right corner is all data.
  auto v1 = std::make_unique<qr::ModuleMatrix>();
  qr::draw_function_patterns(1, v1.get());
  for (int r = 14; r < 21; ++r) {
    for (int c = 14; c < 21; ++c) EXPECT_FALSE(v1->cell[r][c] & qr::kFunction) << r << "," << c;
  }
  auto v2 = std::make_unique<qr::ModuleMatrix>();
  qr::draw_function_patterns(2, v2.get());
  EXPECT_EQ(v2->cell[18][18], qr::kFunction | qr::kFunctionDark);
  EXPECT_EQ(v2->cell[17][18], qr::kFunction);

  // Version 6 has no version information, version 7 both blocks of 0x07C94.
  auto v6 = std::make_unique<qr::ModuleMatrix>();
  qr::draw_function_patterns(6, v6.get());
  EXPECT_FALSE(v6->cell[0][41 - 11] & qr::kFunction);
  const Encoded e = encode(0, 7, "VERSION 7");
  ASSERT_EQ(e.result, 45);
  for (int i = 0; i < 18; ++i) {
    const bool bit = (0x07C94 >> i) & 1;
    EXPECT_EQ(qr_module_dark(e.out.data(), 45, i / 3, 45 - 11 + i % 3), bit) << i;
    EXPECT_EQ(qr_module_dark(e.out.data(), 45, 45 - 11 + i % 3, i / 3), bit) << i;
  }
  EXPECT_EQ(zxing_decode_matrix(e.out.data(), 45), "VERSION 7");
  // The dark module beside the bottom-left finder.
  EXPECT_TRUE(qr_module_dark(e.out.data(), 45, 8, 45 - 8));
}

TEST(QrEncoder, RequestedVersions) {
  const std::string text(100, 'x');  // bytes: version 5 at level L
  ASSERT_EQ(encode(0, 0, text).result, 37);
  struct Case {
    int version;
    int result;
  };
  for (const Case& c : {Case{4, -1}, Case{1, -1}, Case{-1, -1}, Case{5, 37}, Case{6, 41}, Case{15, 77},
                        Case{40, 177}, Case{41, -1}}) {
    const Encoded e = encode(0, c.version, text);
    EXPECT_EQ(e.result, c.result) << c.version;
    if (c.result < 0) {
      EXPECT_TRUE(all_zero(e.out)) << c.version;
      continue;
    }
    EXPECT_EQ(zxing_decode_matrix(e.out.data(), e.result), text) << c.version;
  }
  // The larger version is padded with 0xEC, 0x11 after the 100 bytes and their header.
  const Encoded padded = encode(0, 6, text);
  auto bits = std::make_unique<qr::BitStream>();
  auto segments = std::make_unique<qr::SegmentList>();
  qr::encode_segments(reinterpret_cast<const uint8_t*>(text.data()), 100, 0, segments.get(), bits.get());
  ASSERT_EQ(bits->bit_count, 812);  // 102 codewords with the terminator, 136 in version 6-L
  EXPECT_EQ(padded.state->bits.bytes[102], 0xEC);
  EXPECT_EQ(padded.state->bits.bytes[103], 0x11);
  EXPECT_EQ(padded.state->bits.bytes[135], 0x11);
}

TEST(QrEncoder, LengthLevelAndTextBounds) {
  struct Case {
    int level;
    const char* text;
    int length;
    int result;
  };
  const Case cases[] = {
      {0, "HELLO WORLD", 0, 21},    // measured up to the zero byte
      {0, "HELLO WORLD", -3, 21},
      {0, "", 0, -1},
      {0, "", -1, -1},
      {-1, "HELLO WORLD", 11, -1},
      {4, "HELLO WORLD", 11, -1},
      {3, "HELLO WORLD", 11, 25},     // 10 codewords: version 2 at level H
      {0, nullptr, 5, -1},
  };
  for (const Case& c : cases) {
    Encoded e;
    e.result = qr::encode_symbol(c.level, 0, c.text, c.length, e.out.data(), e.state.get());
    EXPECT_EQ(e.result, c.result) << c.level << " " << (c.text ? c.text : "null") << " " << c.length;
    if (c.result < 0) {
      EXPECT_TRUE(all_zero(e.out));
    }
  }
  // A zero byte inside an explicit length is data like any other.
  const std::string with_zero("A\0B", 3);
  const Encoded z = encode(0, 0, with_zero);
  EXPECT_EQ(zxing_decode_matrix(z.out.data(), z.result), with_zero);

  // The longest texts that fit version 40-L, and one character more.
  EXPECT_EQ(encode(0, 0, std::string(7089, '7')).result, 177);
  EXPECT_EQ(encode(0, 0, std::string(7090, '7')).result, -1);
  EXPECT_EQ(encode(0, 0, std::string(2953, 'a')).result, 177);
  EXPECT_EQ(encode(0, 0, std::string(2954, 'a')).result, -1);
  EXPECT_EQ(encode(3, 0, std::string(1274, 'a')).result, -1);
}

TEST(QrEncoder, OutputHoldsOnlyTheSymbolAfterALargerOne) {
  std::vector<unsigned char> out(QR_MATRIX_BYTES);
  ASSERT_EQ(qr_encode_symbol(0, 0, std::string(2900, 'z').c_str(), 0, out.data()), 177);
  ASSERT_EQ(qr_encode_symbol(0, 0, "HELLO WORLD", 0, out.data()), 21);
  const Encoded fresh = encode(0, 0, "HELLO WORLD");
  EXPECT_EQ(out, fresh.out);
  for (size_t i = (21 * 21 + 7) / 8; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
}

TEST(QrEncoder, MaskWithTheLowestScoreWinsAndATieKeepsTheLowerNumber) {
  int ties = 0;
  for (int k = 0; k < 3000 && ties < 3; ++k) {
    const std::string text = "TIE " + std::to_string(k);
    const Encoded e = encode(k % 4, 0, text);
    // The scores of the symbol before masking, as the search saw them.
    auto unmasked = std::make_unique<qr::ModuleMatrix>();
    qr::draw_function_patterns(e.state->version, unmasked.get());
    qr::place_codewords(e.state->codewords, e.state->total_codewords, unmasked.get());
    int scores[qr::kMaskCount];
    qr::mask_scores(k % 4, unmasked.get(), scores);
    int lowest = 0;
    for (int mask = 1; mask < qr::kMaskCount; ++mask) {
      if (scores[mask] < scores[lowest]) lowest = mask;
    }
    ASSERT_EQ(e.state->mask, lowest) << text;
    for (int mask = lowest + 1; mask < qr::kMaskCount; ++mask) ties += scores[mask] == scores[lowest];
  }
  EXPECT_GE(ties, 3) << "no symbol with two best masks of equal score was found";
}

}  // namespace
