#include "runtime/expr/variables.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "runtime/expr/error.h"

namespace zarn::expr {

std::string VariableRegistry::key(std::string_view name) {
  if (name.size() > 2 && (name[0] == 'm' || name[0] == 'M') && name[1] == '.') name.remove_prefix(2);
  std::string k(name);
  for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return k;
}

namespace {

uint64_t next_generation() {
  static std::atomic<uint64_t> counter{1};
  return counter.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

VariableRegistry::VariableRegistry() : generation_(next_generation()) {}

VariableRegistry::VariableRegistry(const VariableRegistry& other)
    : vars_(other.vars_), generation_(next_generation()) {}

VariableRegistry::VariableRegistry(VariableRegistry&& other) noexcept
    : vars_(std::move(other.vars_)), generation_(next_generation()) {
  other.generation_ = next_generation();
}

VariableRegistry& VariableRegistry::operator=(const VariableRegistry& other) {
  if (this == &other) return *this;
  vars_ = other.vars_;
  generation_ = next_generation();
  return *this;
}

VariableRegistry& VariableRegistry::operator=(VariableRegistry&& other) noexcept {
  if (this == &other) return *this;
  vars_ = std::move(other.vars_);
  generation_ = next_generation();
  other.generation_ = next_generation();
  return *this;
}

const Variable* VariableRegistry::find(std::string_view name) const {
  auto it = vars_.find(key(name));
  return it == vars_.end() ? nullptr : &it->second;
}

std::vector<std::string> VariableRegistry::names() const {
  std::vector<std::string> all;
  all.reserve(vars_.size());
  for (const auto& [name, variable] : vars_) all.push_back(name);
  std::sort(all.begin(), all.end());
  return all;
}

Variable* VariableRegistry::find(std::string_view name) {
  auto it = vars_.find(key(name));
  return it == vars_.end() ? nullptr : &it->second;
}

void VariableRegistry::set(std::string_view name, Value value) {
  auto [it, created] = vars_.try_emplace(key(name));
  if (created) generation_ = next_generation();
  Variable& v = it->second;
  if (v.is_array) {
    for (Value& e : v.elements) e = value;
    return;
  }
  v.value = std::move(value);
}

Variable& VariableRegistry::declare_array(std::string_view name, int rows, int columns) {
  if (rows < 1 || columns < 0) raise(kInvalidSubscript, {}, std::string(name));
  auto [it, created] = vars_.try_emplace(key(name));
  generation_ = next_generation();
  Variable& v = it->second;
  v.is_array = true;
  v.rows = rows;
  v.columns = columns;
  v.elements.resize(static_cast<size_t>(rows) * static_cast<size_t>(columns == 0 ? 1 : columns));
  v.value = Value{};
  return v;
}

Value& array_element(Variable& v, std::string_view name, int row, int column) {
  size_t index;
  if (column == 0) {
    if (row < 1 || static_cast<size_t>(row) > v.elements.size())
      raise(kInvalidSubscript, std::string(name), std::string(name) + "(" + std::to_string(row) + ")");
    index = static_cast<size_t>(row - 1);
  } else {
    int cols = v.columns == 0 ? 1 : v.columns;
    if (row < 1 || row > v.rows || column < 1 || column > cols)
      raise(kInvalidSubscript, std::string(name),
            std::string(name) + "(" + std::to_string(row) + "," + std::to_string(column) + ")");
    index = static_cast<size_t>(row - 1) * cols + static_cast<size_t>(column - 1);
  }
  return v.elements[index];
}

Value& VariableRegistry::element(std::string_view name, int row, int column) {
  Variable* v = find(name);
  if (v == nullptr) raise(kVariableNotFound, key(name));
  if (!v->is_array) raise(kNotAnArray, key(name));
  return array_element(*v, key(name), row, column);
}

void VariableRegistry::release(std::string_view name) {
  if (vars_.erase(key(name)) != 0) generation_ = next_generation();
}

}  // namespace zarn::expr
