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

// Rules 1 and 3 on one line of n modules (1 dark, 0 light); the four cells on either side of
// the line, line[-4..-1] and line[n..n+3], must be 0: outside the symbol counts as light.
int run_penalty(const uint8_t* line, int n);
int finder_penalty(const uint8_t* line, int n);

// Penalty of the whole symbol (function patterns included) by the four rules.
int penalty_score(const ModuleMatrix& m);

// Tries every mask with its format information and keeps the lowest score; a tie keeps the
// lower mask number. Leaves the winner applied and returns it.
int choose_mask(int level, ModuleMatrix* m);

}  // namespace qr
