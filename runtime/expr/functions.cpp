#include "runtime/expr/functions.h"

#include "runtime/expr/variables.h"

namespace zarn::expr {

void FunctionRegistry::add(std::string_view name, int min_args, int max_args, Function fn) {
  entries_[VariableRegistry::key(name)] = Entry{min_args, max_args, std::move(fn)};
  ++generation_;
}

void FunctionRegistry::remove(std::string_view name) {
  if (entries_.erase(VariableRegistry::key(name)) != 0) ++generation_;
}

const FunctionRegistry::Entry* FunctionRegistry::find(std::string_view name) const {
  auto it = entries_.find(VariableRegistry::key(name));
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace zarn::expr
