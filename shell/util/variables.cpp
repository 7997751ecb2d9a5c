#include "shell/util/variables.h"

namespace zarn {
namespace {

const Value* plain(const Variables& vars, std::string_view name, expr::Type type) {
  const expr::Variable* v = vars.find(name);
  if (!v || v->is_array || v->value.null || v->value.type != type) return nullptr;
  return &v->value;
}

}  // namespace

std::optional<bool> logical(const Variables& vars, std::string_view name) {
  if (const Value* v = plain(vars, name, expr::Type::kLogical)) return v->logical;
  return std::nullopt;
}

std::optional<double> number(const Variables& vars, std::string_view name) {
  if (const Value* v = plain(vars, name, expr::Type::kNumeric)) return v->number;
  return std::nullopt;
}

std::optional<std::string> text(const Variables& vars, std::string_view name) {
  if (const Value* v = plain(vars, name, expr::Type::kCharacter)) return v->text;
  return std::nullopt;
}

}  // namespace zarn
