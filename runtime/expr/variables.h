// The memory variables of a session: names to values, arrays with one or two subscripts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/expr/value.h"

namespace zarn::expr {

struct Variable {
  bool is_array = false;
  int rows = 0, columns = 0;   // columns 0: a one-dimensional array
  Value value;                 // a plain variable
  std::vector<Value> elements;  // row by row

  size_t size() const { return elements.size(); }
};

// The shell owns one registry for the whole session. A name that was never created, or was
// released, is undefined: callers that set flags "by name" test exactly that. Names are case
// blind; an "M." prefix is accepted and dropped.
class VariableRegistry {
 public:
  // Generations are drawn from one counter of the process, so that no two states of any two
  // registries share one: a lookup cached against a registry (its address and generation) is
  // never taken for a later registry made at the same address, nor for new contents.
  VariableRegistry();
  VariableRegistry(const VariableRegistry& other);
  VariableRegistry(VariableRegistry&& other) noexcept;
  VariableRegistry& operator=(const VariableRegistry& other);
  VariableRegistry& operator=(VariableRegistry&& other) noexcept;

  const Variable* find(std::string_view name) const;
  Variable* find(std::string_view name);
  bool defined(std::string_view name) const { return find(name) != nullptr; }

  // Creates or overwrites a plain variable. Storing into an existing array fills every element.
  void set(std::string_view name, Value value);
  // Creates (or redimensions) an array; new elements are .F.
  Variable& declare_array(std::string_view name, int rows, int columns = 0);
  // Element (row[, column]), 1-based; one subscript on a two-dimensional array counts row by row.
  // Throws 31 outside the array, 232 when the name is not an array, 12 when undefined.
  Value& element(std::string_view name, int row, int column = 0);
  void release(std::string_view name);
  // The names of every variable, upper case, sorted.
  std::vector<std::string> names() const;

  // Grows whenever a variable is created or released, so that lookups may be cached.
  uint64_t generation() const { return generation_; }

  static std::string key(std::string_view name);

 private:
  std::unordered_map<std::string, Variable> vars_;
  uint64_t generation_;
};

// The element (row[, column]) of an array variable, 1-based; throws 31 outside it.
Value& array_element(Variable& array, std::string_view name, int row, int column);

}  // namespace zarn::expr
