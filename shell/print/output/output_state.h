// What the output procedures read of the running dialog's choices, in one place.
#pragma once

#include <string>

#include "shell/print/output/print_output.h"

namespace zarn::print {

// The chosen layout: the report directory and meno_obrazu, as a shell path.
std::string chosen_layout();
// The own layout: the report directory, mod_rep and the layout extension.
std::string own_layout(LayoutKind kind);
// The memo file beside a layout file (.FRX -> .FRT, .LBX -> .LBT).
std::string memo_of(const std::string& layout, LayoutKind kind);
// Both files of the pair exist.
bool layout_pair_exists(const std::string& layout, LayoutKind kind);
// In list mode the chosen entry's tlac_param, trimmed; else "".
std::string chosen_entry_param(LayoutKind kind);
// The layout list is in use (the list marker of the type exists).
bool list_mode();

}  // namespace zarn::print
