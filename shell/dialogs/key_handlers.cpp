#include "shell/dialogs/key_handlers.h"

#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/procedures.h"
#include "shell/util/text.h"

namespace zarn::dialogs {
void nic() { ui::wait_window(ui::inert_note(ui::qs(t1250("tento kláves je pre tento prípad nefunkčný")))); }

void kontr() {
  if (core::procedures().registered(core::kGeCtf12)) core::procedures().call(core::kGeCtf12);
  else nic();
}

void install_key_handlers() { ui::KeyTrap::instance().set_inert_action(nic); }

}  // namespace zarn::dialogs
