// Invariants that a wrong entry of the version table breaks, and a few rows typed from the
// standard's tables.
#include "qrtool/qr/version_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "qrtool/qr/segments.h"

namespace {

using qr::kVersionTable;
using qr::version_info;

// Modules left for codewords once the function patterns and format and version information
// are taken out of the symbol, counted from the geometry of the patterns.
int raw_data_modules(int v) {
  const int size = qr::symbol_size(v);
  int modules = size * size;
  modules -= 3 * 64;                 // finder patterns with separators
  modules -= 2 * (size - 16);        // timing patterns between the separators
  modules -= 31;                     // two copies of format information and the dark module
  if (v >= 2) {
    const int k = v / 7 + 2;         // alignment centres per side
    modules -= 25 * (k * k - 3);     // all but the three on the finder patterns
    modules += 10 * (k - 2);         // their overlap with the timing patterns
  }
  if (v >= 7) modules -= 36;         // two version information blocks
  return modules;
}

// Alignment centres by the rule behind Annex E: evenly spaced from size - 7 down to the
// second, spacing even, version 32 the one exception.
std::vector<int> alignment_by_rule(int v) {
  if (v == 1) return {};
  const int k = v / 7 + 2;
  const int step = v == 32 ? 26 : (v * 4 + k * 2 + 1) / (k * 2 - 2) * 2;
  std::vector<int> centres(k - 1);
  for (int i = k - 2, pos = qr::symbol_size(v) - 7; i >= 0; --i, pos -= step) centres[i] = pos;
  return centres;
}

TEST(VersionTable, RowsAgreeWithTheSymbolGeometry) {
  for (int v = 1; v <= qr::kMaxVersion; ++v) {
    const qr::VersionInfo& info = version_info(v);
    SCOPED_TRACE(v);
    EXPECT_EQ(info.version, v);
    EXPECT_EQ(info.total_codewords, raw_data_modules(v) / 8);
    EXPECT_EQ(std::vector<int>(info.alignment.begin(), info.alignment.begin() + info.alignment_count),
              alignment_by_rule(v));
    if (v > 1) {
      EXPECT_GT(info.total_codewords, version_info(v - 1).total_codewords);
    }
  }
}

TEST(VersionTable, BlocksAddUpToTheCodewordsOfEachLevel) {
  for (int v = 1; v <= qr::kMaxVersion; ++v) {
    for (int level = 0; level < qr::kLevelCount; ++level) {
      SCOPED_TRACE(testing::Message() << "version " << v << " level " << level);
      const qr::VersionInfo& info = version_info(v);
      const qr::BlockGroup& a = info.blocks[level].first;
      const qr::BlockGroup& b = info.blocks[level].second;
      EXPECT_GT(a.count, 0);
      EXPECT_EQ(a.count * a.total + b.count * b.total, info.total_codewords);
      EXPECT_EQ(a.count * a.data + b.count * b.data, info.data_codewords[level]);
      if (b.count) {
        // The second group's blocks are one data codeword longer, with the same error correction.
        EXPECT_EQ(b.total, a.total + 1);
        EXPECT_EQ(b.data, a.data + 1);
      }
      // Correction grows with the level, and every count has a generator polynomial.
      const int ec = a.total - a.data;
      EXPECT_GE(ec, 7);
      EXPECT_LE(ec, 30);
      EXPECT_LE(b.count ? b.total : a.total, qr::kMaxBlockCodewords);
      EXPECT_LE(a.count + b.count, qr::kMaxBlocks);
      if (level > 0) {
        EXPECT_LT(info.data_codewords[level], info.data_codewords[level - 1]);
      }
    }
  }
}

TEST(VersionTable, TypedRowsAndCapacities) {
  EXPECT_EQ(version_info(1).data_codewords, (std::array<int, 4>{19, 16, 13, 9}));
  EXPECT_EQ(version_info(40).data_codewords, (std::array<int, 4>{2956, 2334, 1666, 1276}));
  EXPECT_EQ(version_info(5).blocks[2].first.count, 2);
  EXPECT_EQ(version_info(5).blocks[2].second.data, 16);
  EXPECT_EQ(version_info(40).blocks[3].first.count + version_info(40).blocks[3].second.count, 81);
  EXPECT_EQ(version_info(40).total_codewords, qr::kMaxTotalCodewords);
  EXPECT_EQ(version_info(40).data_codewords[0], qr::kMaxDataCodewords);

  // Byte-mode capacities of the standard's capacity table.
  struct Capacity {
    int version;
    std::array<int, 4> bytes;
  };
  const Capacity capacities[] = {
      {1, {17, 14, 11, 7}},           {2, {32, 26, 20, 14}},          {7, {154, 122, 86, 64}},
      {10, {271, 213, 151, 119}},     {26, {1367, 1059, 751, 593}},   {27, {1465, 1125, 805, 625}},
      {40, {2953, 2331, 1663, 1273}},
  };
  for (const Capacity& c : capacities) {
    for (int level = 0; level < qr::kLevelCount; ++level) {
      const int bits = 8 * version_info(c.version).data_codewords[level];
      const int header = 4 + qr::count_width(qr::kModeByte, qr::version_group(c.version));
      EXPECT_EQ((bits - header) / 8, c.bytes[level]) << "version " << c.version << " level " << level;
    }
  }
}

}  // namespace
