// Functions that the shell and the module applications add to the language by name.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/expr/value.h"

namespace zarn::expr {

struct Context;

// A registered function receives its evaluated arguments and writes its result into `out`.
// It may evaluate other expressions with `ctx` (re-entrant).
using Function = std::function<void(Context& ctx, std::span<const Value> args, Value& out)>;

class FunctionRegistry {
 public:
  // Adds or replaces. Calls with fewer than min_args or more than max_args arguments raise 11.
  void add(std::string_view name, int min_args, int max_args, Function fn);
  void remove(std::string_view name);

  struct Entry {
    int min_args = 0, max_args = 0;
    Function fn;
  };
  const Entry* find(std::string_view name) const;
  uint64_t generation() const { return generation_; }

 private:
  std::unordered_map<std::string, Entry> entries_;
  uint64_t generation_ = 1;
};

}  // namespace zarn::expr
