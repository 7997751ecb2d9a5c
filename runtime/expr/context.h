// Everything one evaluation may read: settings, tables, variables, added functions.
#pragma once

#include <cstdint>
#include <functional>

#include "runtime/expr/settings.h"

namespace zarn::expr {

class WorkAreas;
class VariableRegistry;
class FunctionRegistry;
class ProcedureRegistry;

// Any pointer may be null: fields then raise "variable not found" (nothing open), names are
// never variables, and only the built-in functions exist. The context is not copied by the
// evaluator: a registered function gets the same context and may evaluate further expressions
// with it.
struct Context {
  Settings settings;
  WorkAreas* areas = nullptr;
  VariableRegistry* variables = nullptr;
  const FunctionRegistry* functions = nullptr;
  const ProcedureRegistry* procedures = nullptr;
  // Local date-time now in milliseconds since Julian day 0; empty: the system clock.
  std::function<int64_t()> clock;
};

int64_t now_ms(const Context& ctx);

}  // namespace zarn::expr
