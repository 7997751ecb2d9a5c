#include "shell/dialogs/key_handlers.h"

#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/util/text.h"

namespace zarn::dialogs {
namespace {

std::function<void()>& kontr_program() {
  static std::function<void()> run;
  return run;
}

}  // namespace

void nic() { ui::wait_window(ui::inert_note(ui::qs(t1250("tento kláves je pre tento prípad nefunkčný")))); }

void kontr() {
  if (auto& run = kontr_program()) run();
  else nic();
}

void install_key_handlers() { ui::KeyTrap::instance().set_inert_action(nic); }

void set_kontr_program(std::function<void()> run) { kontr_program() = std::move(run); }

}  // namespace zarn::dialogs
