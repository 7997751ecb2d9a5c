// The values of the shell: the expression language's values, and its registry of memory
// variables as the one place where the publics and the flags set by name live.
#pragma once

#include "runtime/expr/value.h"
#include "runtime/expr/variables.h"

namespace zarn {

using Value = expr::Value;
using Variables = expr::VariableRegistry;

}  // namespace zarn
