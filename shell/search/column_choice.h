// The column of the current browse that a command works on (F5 here, F1 of the marking menu).
#pragma once

namespace zarn::search {

// Unbinds the browse keys and gives the grid's active column when the focus is in the grid (the
// descriptor's active column when the grid reports none), else the column typed in `ktstl`.
// 0 when there is none: the user was told why and the browse keys are bound again.
int choose_column();

}  // namespace zarn::search
