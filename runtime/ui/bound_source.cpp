#include "runtime/ui/bound_source.h"

#include <cctype>
#include <stdexcept>

#include "runtime/error/error_table.h"
#include "runtime/error/runtime_error.h"
#include "runtime/expr/table_source.h"
#include "runtime/expr/variables.h"
#include "runtime/workarea/work_areas.h"

namespace zarn::ui {
namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string trim(std::string_view s) {
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

bool is_name(std::string_view s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

int subscript(std::string_view s) {
  std::string t = trim(s);
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos)
    throw std::invalid_argument("subscript is not a number: " + t);
  return std::stoi(t);
}

runtime::dbf::Value field_value(const expr::Value& v) {
  using runtime::dbf::Value;
  switch (v.type) {
    case expr::Type::kCharacter: return Value::text(v.text);
    case expr::Type::kNumeric: return v.currency ? Value::currency(v.units) : Value::number(v.number);
    case expr::Type::kDate: return Value::date(static_cast<int32_t>(v.stamp));
    case expr::Type::kDateTime:
      return Value::datetime(static_cast<int32_t>(v.stamp / expr::kMsPerDay),
                             static_cast<int32_t>(v.stamp % expr::kMsPerDay));
    case expr::Type::kLogical: return Value::logical(v.logical);
  }
  return Value::null();
}

runtime::workarea::WorkArea& area_of(expr::Context& ctx, const std::string& alias) {
  auto* areas = dynamic_cast<runtime::workarea::WorkAreas*>(ctx.areas);
  runtime::workarea::WorkArea* area = areas ? areas->find(alias) : nullptr;
  if (!area) throw runtime::RuntimeError(runtime::error::kAliasNotFound, alias, alias);
  return *area;
}

FieldWriter& writer() {
  static FieldWriter w;
  return w;
}

}  // namespace

BoundSource BoundSource::parse(std::string_view given) {
  BoundSource s;
  s.text_ = trim(given);
  std::string u = upper(s.text_);
  if (u.rfind("M.", 0) == 0) u.erase(0, 2);
  else if (u.rfind("M->", 0) == 0) u.erase(0, 3);
  size_t arrow = u.find("->"), dot = u.find('.');
  size_t paren = u.find('(');
  if (arrow != std::string::npos || (dot != std::string::npos && paren == std::string::npos)) {
    size_t cut = arrow != std::string::npos ? arrow : dot;
    s.alias_ = trim(u.substr(0, cut));
    s.name_ = trim(u.substr(cut + (arrow != std::string::npos ? 2 : 1)));
    if (!is_name(s.alias_) || !is_name(s.name_))
      throw std::invalid_argument("not a field of a work area: " + s.text_);
    s.kind_ = Kind::kField;
    return s;
  }
  if (paren != std::string::npos) {
    if (u.back() != ')') throw std::invalid_argument("unclosed subscript: " + s.text_);
    s.name_ = trim(u.substr(0, paren));
    std::string inner = u.substr(paren + 1, u.size() - paren - 2);
    size_t comma = inner.find(',');
    s.row_ = subscript(inner.substr(0, comma));
    if (comma != std::string::npos) s.column_ = subscript(inner.substr(comma + 1));
    if (!is_name(s.name_)) throw std::invalid_argument("not an array element: " + s.text_);
    s.kind_ = Kind::kElement;
    return s;
  }
  s.name_ = trim(u);
  if (!is_name(s.name_)) throw std::invalid_argument("not a variable name: " + s.text_);
  s.kind_ = Kind::kVariable;
  return s;
}

expr::Value BoundSource::read(expr::Context& ctx) const {
  switch (kind_) {
    case Kind::kNone: return expr::Value();
    case Kind::kVariable: {
      const expr::Variable* v = ctx.variables ? ctx.variables->find(name_) : nullptr;
      if (!v || v->is_array) throw runtime::RuntimeError(runtime::error::kVariableNotFound, name_, name_);
      return v->value;
    }
    case Kind::kElement:
      if (!ctx.variables) throw runtime::RuntimeError(runtime::error::kVariableNotFound, name_, name_);
      return ctx.variables->element(name_, row_, column_);
    case Kind::kField: {
      runtime::workarea::WorkArea& area = area_of(ctx, alias_);
      int index = area.table().field_index(name_);
      if (index < 0) throw runtime::RuntimeError(runtime::error::kVariableNotFound, name_, name_);
      expr::Value out;
      expr::TableSource(area.table()).read_field(index, out);
      return out;
    }
  }
  return expr::Value();
}

bool BoundSource::write(expr::Context& ctx, const expr::Value& value) const {
  switch (kind_) {
    case Kind::kNone: return true;
    case Kind::kVariable:
      if (!ctx.variables) throw runtime::RuntimeError(runtime::error::kVariableNotFound, name_, name_);
      ctx.variables->set(name_, value);
      return true;
    case Kind::kElement:
      if (!ctx.variables) throw runtime::RuntimeError(runtime::error::kVariableNotFound, name_, name_);
      ctx.variables->element(name_, row_, column_) = value;
      return true;
    case Kind::kField: {
      runtime::workarea::WorkArea& area = area_of(ctx, alias_);
      int index = area.table().field_index(name_);
      if (index < 0) throw runtime::RuntimeError(runtime::error::kVariableNotFound, name_, name_);
      return write_field(area, [&] { area.table().replace(index, field_value(value)); });
    }
  }
  return true;
}

void set_field_writer(FieldWriter w) { writer() = std::move(w); }

bool write_field(runtime::workarea::WorkArea& area, const std::function<void()>& write) {
  if (writer()) return writer()(area, write);
  write();
  return true;
}

}  // namespace zarn::ui
