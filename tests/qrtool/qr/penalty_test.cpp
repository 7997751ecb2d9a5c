// The penalty rules on small symbols whose score is counted by hand.
#include "qrtool/qr/mask.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "qrtool/qr/matrix.h"
#include "qrtool/qr/version_table.h"

namespace {

std::unique_ptr<qr::ModuleMatrix> light_symbol() {
  auto m = std::make_unique<qr::ModuleMatrix>();
  m->size = 21;
  for (auto& row : m->cell) for (auto& c : row) c = 0;
  return m;
}

void set_dark(qr::ModuleMatrix* m, int row, int column) { m->cell[row][column] = qr::kFunction | qr::kFunctionDark; }

TEST(Penalty, HandCountedSymbols) {
  // All light: runs of 21 (19 each, 42 lines), 400 blocks, 0 % dark (deviation 50).
  auto light = light_symbol();
  EXPECT_EQ(qr::penalty_score(*light), 42 * 19 + 400 * 3 + 100);

  // One finder-like row pattern at columns 5..11 of row 10, light all round.
  auto finder = light_symbol();
  for (int c : {5, 7, 8, 9, 11}) set_dark(finder.get(), 10, c);
  // runs 380 + 10 (row 10) + 304 + 5 x 16, blocks 384, one finder pattern, 98 % light.
  EXPECT_EQ(qr::penalty_score(*finder), 774 + 384 * 3 + 40 + 90);

  // A checkerboard has no run, no block, no pattern and is balanced.
  auto board = light_symbol();
  for (int r = 0; r < 21; ++r) {
    for (int c = 0; c < 21; ++c) {
      if ((r + c) % 2 == 0) set_dark(board.get(), r, c);
    }
  }
  EXPECT_EQ(qr::penalty_score(*board), 0);

  // Masked data counts as dark like a dark function module.
  auto masked = light_symbol();
  for (int r = 0; r < 21; ++r) {
    for (int c = 0; c < 21; ++c) {
      if ((r + c) % 2 == 0) masked->cell[r][c] = qr::kMasked;
    }
  }
  EXPECT_EQ(qr::penalty_score(*masked), 0);
}

qr::ModuleLine line_of(const char* modules) {
  qr::ModuleLine line{};
  for (int j = 0; modules[j]; ++j) {
    if (modules[j] == '1') line.word[j / 64] |= uint64_t{1} << (j % 64);
  }
  return line;
}

TEST(Penalty, RunsAndFinderLikePatternsOfOneLine) {
  struct Case {
    const char* modules;
    int runs;
    int finders;
  };
  const Case cases[] = {
      {"000010111010000000000", 8, 1},
      {"101110100000000000000", 12, 1},  // at the left edge: the outside counts as light
      {"000000000000001011101", 12, 1},  // at the right edge
      {"000110111010000000000", 8, 0},   // dark right before the pattern
      {"000010111011000000000", 7, 0},   // dark right after it
      {"110101110101100000000", 6, 0},   // light on both sides, but four light on neither
      {"101110100001011101000", 0, 2},
      {"111110000011111100000", 3 + 3 + 4 + 3, 0},  // 5, 5, 6 and 5 long,
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qr::run_penalty(line_of(c.modules), 21), c.runs) << c.modules;
    EXPECT_EQ(qr::finder_penalty(line_of(c.modules), 21), 40 * c.finders) << c.modules;
  }
}

TEST(Penalty, MaskSearchScoresEqualScoringEachMaskedSymbol) {
  // The mask search scores whole lines at once; it must agree with masking the matrix and
  // scoring it cell by cell, for symbols small and large, with and without version blocks.
  for (int version : {1, 2, 6, 7, 13, 27, 40}) {
    for (int level : {0, 3}) {
      auto m = std::make_unique<qr::ModuleMatrix>();
      qr::draw_function_patterns(version, m.get());
      std::vector<uint8_t> codewords(qr::version_info(version).total_codewords);
      for (size_t k = 0; k < codewords.size(); ++k) codewords[k] = static_cast<uint8_t>(k * 131 + version);
      qr::place_codewords(codewords.data(), static_cast<int>(codewords.size()), m.get());
      int fast[qr::kMaskCount];
      auto unmasked = std::make_unique<qr::ModuleMatrix>(*m);
      qr::mask_scores(level, unmasked.get(), fast);
      for (int mask = 0; mask < qr::kMaskCount; ++mask) {
        auto masked = std::make_unique<qr::ModuleMatrix>(*m);
        qr::apply_mask(mask, masked.get());
        qr::write_format_information(level, mask, masked.get());
        EXPECT_EQ(fast[mask], qr::penalty_score(*masked)) << "version " << version << " mask " << mask;
      }
    }
  }
}

}  // namespace
