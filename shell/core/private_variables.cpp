#include "shell/core/private_variables.h"

namespace zarn::core {

PrivateVariables::PrivateVariables(expr::VariableRegistry& vars,
                                   std::initializer_list<std::string_view> names)
    : vars_(vars) {
  for (std::string_view name : names) {
    const expr::Variable* v = vars.find(name);
    saved_.emplace_back(std::string(name), v ? std::optional<expr::Variable>(*v) : std::nullopt);
  }
}

PrivateVariables::~PrivateVariables() {
  for (auto& [name, value] : saved_) {
    vars_.release(name);  // whatever the procedure made of the name, array or not
    if (!value) continue;
    if (value->is_array) {
      expr::Variable& a = vars_.declare_array(name, value->rows, value->columns);
      a.elements = std::move(value->elements);
    } else {
      vars_.set(name, std::move(value->value));
    }
  }
}

}  // namespace zarn::core
