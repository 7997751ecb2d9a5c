#include "runtime/report/hand_over.h"

#include "runtime/expr/text.h"

namespace runtime::report {

void hand_over_defaults(zarn::expr::VariableRegistry& variables, const std::string& layout_name) {
  using zarn::expr::Value;
  auto fallback = [&](const char* name, Value value) {
    if (!variables.defined(name)) variables.set(name, std::move(value));
  };
  fallback("zahlavie", Value::character(""));
  fallback("pocet_stran", Value::numeric(0, 0));
  fallback("citlaczahl", Value::boolean(true));
  fallback("citlaccislostr", Value::boolean(true));
  fallback("print_1", Value::character(""));
  fallback("print_2", Value::character(""));
  fallback("print_1_x", Value::boolean(false));
  fallback("print_2_x", Value::boolean(false));
  // The header rows: one for the header line or the page numbers, one for each free line.
  auto on = [&](const char* name) {
    const zarn::expr::Variable* v = variables.find(name);
    return v && !v->is_array && v->value.type == zarn::expr::Type::kLogical && v->value.logical ? 1 : 0;
  };
  int rows = ((on("citlaczahl") || on("citlaccislostr")) ? 1 : 0) + on("print_1_x") + on("print_2_x");
  fallback("velk_zahl_r", Value::numeric(rows, 0));
  fallback("meno_obrazu", Value::character(zarn::expr::upper_1250(layout_name)));
}

}  // namespace runtime::report
