// The shell's own functions of the expression language, for index keys, filters and columns:
// csx(text) the collation key, zahes(text, n) and odhes(text, n[, template]) the scrambling of
// the user table's fields.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "runtime/expr/functions.h"
#include "shell/util/scramble.h"

namespace zarn {

struct ShellFunctionSources {
  const std::array<std::string, 8>* xtabs = nullptr;  // the session's _xtabs
  ScrambleShifts shifts;
  // Code pages of the user table and of its template, asked at each call: the table opened may
  // change during a session.
  std::function<int()> table_code_page = [] { return 1250; };
  std::function<int()> template_code_page = [] { return 1250; };
};

void register_shell_functions(expr::FunctionRegistry& functions, ShellFunctionSources sources);

}  // namespace zarn
