#include "shell/core/guard.h"

#include <algorithm>
#include <new>
#include <vector>

#include "runtime/expr/variables.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "shell/core/call_chain.h"

namespace zarn::core {
namespace {

ErrorHandler* g_handler = nullptr;

// What a frame gives back when an unwinding returns to it.
struct FrameMark {
  int serial = 0;
  std::string key;  // the name, case blind
  int forms = 0;    // modal forms open when it was entered
  std::size_t saved_maps = 0;
  ui::KeyMap keys;
};

std::vector<FrameMark>& frames() {
  static std::vector<FrameMark> marks;
  return marks;
}

int g_next_serial = 1;

Unwinding unwinding_to(const std::string& name) {
  const auto& marks = frames();
  const std::string key = expr::VariableRegistry::key(name);
  auto it = std::find_if(marks.rbegin(), marks.rend(), [&](const FrameMark& m) { return m.key == key; });
  if (it != marks.rend()) return {name, it->serial};
  if (!marks.empty()) return {name, marks.front().serial};
  throw std::logic_error("no frame to return to: " + name);
}

const FrameMark* mark_of(int serial) {
  for (const FrameMark& m : frames())
    if (m.serial == serial) return &m;
  return nullptr;
}

// The key map and its saved maps as they were when the frame was entered.
void restore_keys(const FrameMark& mark) {
  ui::KeyTrap& trap = ui::KeyTrap::instance();
  while (trap.saved_depth() > mark.saved_maps) trap.restore();
  trap.map() = mark.keys;
}

}  // namespace

void set_error_handler(ErrorHandler* handler) { g_handler = handler; }
ErrorHandler* error_handler() { return g_handler; }

namespace {

// Follows the handler's decision on one error: true to run the statement again.
bool again(const runtime::RuntimeError& error) {
  const Decision d = g_handler->handle(error);
  switch (d.action) {
    case Decision::Action::kRetry: return true;
    case Decision::Action::kNext: return false;
    case Decision::Action::kUnwind: throw unwinding_to(d.frame);
  }
  return false;
}

}  // namespace

void guard(const std::function<void()>& statement) {
  for (;;) {
    try {
      statement();
      return;
    } catch (const runtime::RuntimeError& error) {
      if (g_handler == nullptr) throw;
      if (!again(error)) return;
    } catch (const std::bad_alloc&) {
      // Memory that ran out is the run time's error like any other.
      if (g_handler == nullptr) throw;
      if (!again(runtime::RuntimeError(runtime::error::kOutOfMemory, "out of memory"))) return;
    }
  }
}

void unwind_to(std::string_view frame) { throw unwinding_to(std::string(frame)); }

bool frame(std::string_view name, const std::function<void()>& body) {
  ui::KeyTrap& trap = ui::KeyTrap::instance();
  const int serial = g_next_serial++;
  frames().push_back(FrameMark{serial, expr::VariableRegistry::key(name), ui::active_form_depth(), trap.saved_depth(),
                               trap.map()});
  struct Pop {
    ~Pop() { frames().pop_back(); }
  } pop;
  ChainLevel level(name);
  try {
    body();
    return true;
  } catch (const Unwinding& u) {
    if (u.target != serial) throw;
    restore_keys(frames().back());
    return false;
  }
}

void slot(const std::function<void()>& body) {
  try {
    guard(body);
  } catch (const Unwinding& u) {
    const FrameMark* mark = mark_of(u.target);
    ui::unwind_forms(std::current_exception(), mark ? mark->forms : 0);
  } catch (...) {
    ui::unwind_forms(std::current_exception(), 0);
  }
}

void install_slot_guard() { ui::KeyTrap::instance().set_command_runner([](const std::function<void()>& c) { slot(c); }); }

}  // namespace zarn::core
