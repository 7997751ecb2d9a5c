#include "runtime/expr/error.h"

namespace zarn::expr {

namespace {

// An unknown function or procedure is looked for as a program file of that name.
std::string shown_name(int number, const std::string& name) {
  if (number != kFileNotFound || name.empty()) return name;
  return name + ".prg";
}

}  // namespace

ExprError::ExprError(int number, std::string name, std::string detail)
    : runtime::RuntimeError(number, std::move(detail), name,
                            runtime::error_text(number, shown_name(number, name))) {}

void raise(int number, const std::string& name, const std::string& detail) {
  throw ExprError(number, name, detail);
}

}  // namespace zarn::expr
