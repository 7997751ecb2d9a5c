// Private variables of a procedure, as the xBase family has them: while the procedure runs the
// names are its own (and visible to everything it calls, the error handler included); when it
// returns, however it returns, each name is again what it was before the call — the caller's
// value, or undefined.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/expr/variables.h"

namespace zarn::core {

class PrivateVariables {
 public:
  PrivateVariables(expr::VariableRegistry& vars, std::initializer_list<std::string_view> names);
  ~PrivateVariables();
  PrivateVariables(const PrivateVariables&) = delete;
  PrivateVariables& operator=(const PrivateVariables&) = delete;

 private:
  expr::VariableRegistry& vars_;
  std::vector<std::pair<std::string, std::optional<expr::Variable>>> saved_;
};

}  // namespace zarn::core
