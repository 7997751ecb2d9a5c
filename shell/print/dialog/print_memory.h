// The remembered choices of the print and label dialogs: every variable whose name begins with
// "print_" saved into a memory-variable file of the user's workspace when the dialog is closed
// with KONIEC, and restored from it when the dialog starts.
#pragma once

#include <string>

#include "runtime/expr/variables.h"

namespace zarn::print {

// Only names that begin with "print_" and only texts, numbers, logicals and dates are taken
// from the file: a file of the workspace could otherwise create any public, and some publics
// are run as commands (init_prik, gridwhen, my_timer, presmer_esc). Gives how many were set.
size_t restore_print_memory(const std::string& host_path, expr::VariableRegistry& vars);
// Writes every "print_" variable, replacing the file.
void save_print_memory(const std::string& host_path, const expr::VariableRegistry& vars);

}  // namespace zarn::print
