// The key map of the menus.
#include "runtime/ui/key_map.h"
#include "shell/core/procedures.h"
#include "shell/menus/robnaesc.h"

namespace zarn::menus {

void mojeklav() {
  // The typed-ahead keys are dropped before and after binding, so that none typed under the
  // earlier key map is carried over to the menus.
  ui::clear_typeahead();
  ui::KeyMap& map = ui::KeyTrap::instance().map();
  // The lambdas call without arguments, so robdodwn and robdoup take their default, a single step;
  // their bool parameter would not fit this pointer type.
  const struct {
    const char* key;
    const char* name;
    void (*action)();
  } kKeys[] = {
      {"Esc", "robnaesc", [] { robnaesc(); }},
      {"Right", "robdopra", [] { robdopra(); }},
      {"Tab", "robdopra", [] { robdopra(); }},
      {"Left", "robdolft", [] { robdolft(); }},
      {"Down", "robdodwn", [] { robdodwn(); }},
      {"Up", "robdoup", [] { robdoup(); }},
      {"PgUp", "robhore", [] { robhore(); }},
      {"Home", "robhore", [] { robhore(); }},
      {"PgDn", "robdole", [] { robdole(); }},
      {"End", "robdole", [] { robdole(); }},
      {"F1", "help_pdf", [] { core::procedures().call(core::kHelpPdf); }},
      {"Ctrl+F1", "help_pdf", [] { core::procedures().call(core::kHelpPdf); }},
  };
  for (const auto& k : kKeys) map.bind(k.key, k.name, k.action);
  ui::clear_typeahead();
}

}  // namespace zarn::menus
