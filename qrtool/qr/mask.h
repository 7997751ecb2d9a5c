// Data masking of a QR symbol and the penalty score that chooses the mask.
#pragma once

#include <cstdint>

#include "qrtool/qr/encoder_state.h"

namespace qr {

constexpr int kMaskCount = 8;

bool mask_condition(int mask, int row, int column);

// Sets the masked bit of every non-function cell to its data bit XOR the mask condition; the
// data bit itself is kept, so another mask can be applied over it without undoing this one.
void apply_mask(int mask, ModuleMatrix* m);

// One row or column of the symbol as bits: bit j is module j, set when dark; bits from the
// line's length on are 0, and so is everything outside the symbol. Three 64-bit words hold the
// largest symbol; the mask search scores smaller ones in fewer.
template <int W>
struct Line {
  uint64_t word[W];
};
using ModuleLine = Line<3>;
static_assert(kMaxSize <= 3 * 64);

// Rules 1 and 3 on one line of n modules.
int run_penalty(const ModuleLine& line, int n);
int finder_penalty(const ModuleLine& line, int n);

// Penalty of the whole symbol (function patterns included) by the four rules.
int penalty_score(const ModuleMatrix& m);

// The penalty of the symbol under each mask with its format information, as apply_mask,
// write_format_information and penalty_score would give it; the data cells are left unmasked.
void mask_scores(int level, ModuleMatrix* m, int* scores);

// Tries every mask with its format information and keeps the lowest score; a tie keeps the
// lower mask number. Leaves the winner applied and returns it.
int choose_mask(int level, ModuleMatrix* m);

}  // namespace qr
