#include "shell/core/clock.h"

#include "runtime/expr/context.h"
#include "runtime/expr/value.h"

namespace zarn::core {
namespace {

std::function<int64_t()>& source() {
  static std::function<int64_t()> now;
  return now;
}

}  // namespace

int64_t now_ms() {
  if (const auto& now = source()) return now();
  return expr::now_ms(expr::Context{});  // a context without a clock reads the system's
}

int64_t today() { return now_ms() / expr::kMsPerDay; }

void set_clock(std::function<int64_t()> now) { source() = std::move(now); }

}  // namespace zarn::core
