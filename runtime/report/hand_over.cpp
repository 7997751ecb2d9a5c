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
  fallback("velk_zahl_r", Value::numeric(0, 0));
  fallback("citlaczahl", Value::boolean(true));
  fallback("citlaccislostr", Value::boolean(true));
  fallback("print_1", Value::character(""));
  fallback("print_2", Value::character(""));
  fallback("print_1_x", Value::boolean(false));
  fallback("print_2_x", Value::boolean(false));
  fallback("meno_obrazu", Value::character(zarn::expr::upper_1250(layout_name)));
}

}  // namespace runtime::report
