// The procedures of the printing library that the shell and the modules call by name.
#pragma once

#include "shell/core/procedures.h"

namespace zarn::print {

inline constexpr std::string_view kTlacacro = "tlacacro";  // (naz, vx, strn, tx1, tx2, tx3)
inline constexpr std::string_view kGeAcron = "ge_acron";   // (uge, zu)

void register_print_procedures(core::Procedures& procs = core::procedures());

}  // namespace zarn::print
