// Data masking of a QR symbol and the penalty score that chooses the mask.
#pragma once

#include "qrtool/qr/encoder_state.h"

namespace qr {

constexpr int kMaskCount = 8;

bool mask_condition(int mask, int row, int column);

// Sets the masked bit of every non-function cell to its data bit XOR the mask condition; the
// data bit itself is kept, so another mask can be applied over it without undoing this one.
void apply_mask(int mask, ModuleMatrix* m);

// Penalty of the whole symbol (function patterns included) by the four rules.
int penalty_score(const ModuleMatrix& m);

// Tries every mask with its format information and keeps the lowest score; a tie keeps the
// lower mask number. Leaves the winner applied and returns it.
int choose_mask(int level, ModuleMatrix* m);

}  // namespace qr
