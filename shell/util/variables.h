// Variables that procedures create, test and release by name (the flags a
// caller sets for the next call, the layout metrics a module defines). A name
// that was never set, or was released, is undefined - a state of its own,
// distinct from false, zero and the empty text.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zarn {

// Logical, numeric, character (code page 1250) or date.
using Value = std::variant<bool, double, std::string, std::chrono::year_month_day>;

class Variables {
 public:
  // Names are case-insensitive, as in the command language.
  void set(std::string_view name, Value value);
  bool defined(std::string_view name) const { return find(name) != nullptr; }
  const Value* find(std::string_view name) const;
  void release(std::string_view name);
  std::size_t size() const { return values_.size(); }

  // Typed reads: nothing when undefined or of another type.
  std::optional<bool> logical(std::string_view name) const;
  std::optional<double> number(std::string_view name) const;
  std::optional<std::string> text(std::string_view name) const;

 private:
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace zarn
