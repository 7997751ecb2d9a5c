#include "shell/forms/form_command.h"

#include "runtime/expr/command.h"
#include "shell/core/guard.h"
#include "shell/core/run_context.h"
#include "shell/forms/control_base.h"
#include "shell/util/variables.h"

namespace zarn::forms {

void run_form_command(const std::string& text) {
  if (text.find_first_not_of(' ') == std::string::npos) return;
  core::guard([&] { expr::run_command(text, core::run_context()); });
}

void run_command_variable(std::string_view name, bool once) {
  auto command = text(vars(), name);
  if (!command) return;
  if (once) vars().release(name);
  run_form_command(*command);
}

}  // namespace zarn::forms
