#include "shell/util/variables.h"

#include <cctype>

namespace zarn {
namespace {

std::string key(std::string_view name) {
  std::string k(name);
  for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}

template <typename T>
std::optional<T> typed(const Value* v) {
  if (!v) return std::nullopt;
  if (const T* p = std::get_if<T>(v)) return *p;
  return std::nullopt;
}

}  // namespace

void Variables::set(std::string_view name, Value value) { values_[key(name)] = std::move(value); }

const Value* Variables::find(std::string_view name) const {
  const auto it = values_.find(key(name));
  return it == values_.end() ? nullptr : &it->second;
}

void Variables::release(std::string_view name) { values_.erase(key(name)); }

std::optional<bool> Variables::logical(std::string_view name) const { return typed<bool>(find(name)); }
std::optional<double> Variables::number(std::string_view name) const { return typed<double>(find(name)); }
std::optional<std::string> Variables::text(std::string_view name) const { return typed<std::string>(find(name)); }

}  // namespace zarn
