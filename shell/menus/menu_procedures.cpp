/*
 * Makes the menu functions callable by name with arguments of the runtime's Value type. Each
 * registered lambda unpacks its arguments by position and passes them on to the C++ function, with
 * a default for those left out. Only dajmoj_top hands a result back.
 */
#include "shell/menus/menu_procedures.h"

#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/menus/dajtlzob.h"
#include "shell/menus/kontr_ms.h"
#include "shell/menus/robnaesc.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::menus {
namespace {

using Args = std::span<const Value>;

// An argument of the wrong type is treated like a missing one and gives the fallback, without an
// error.
std::string text_arg(Args args, std::size_t i, std::string fallback = {}) {
  return i < args.size() && args[i].type == expr::Type::kCharacter ? trim(args[i].text) : fallback;
}
bool logical_arg(Args args, std::size_t i, bool fallback) {
  return i < args.size() && args[i].type == expr::Type::kLogical ? args[i].logical : fallback;
}
double number_arg(Args args, std::size_t i, double fallback = 0) {
  return i < args.size() && args[i].type == expr::Type::kNumeric ? args[i].number : fallback;
}

}  // namespace

void register_menu_procedures() {
  core::Procedures& procs = core::procedures();
  procs.add("dajtlzob", [](Args a) {
    // A call without arguments asks to hide the menu "", which has no level, so nothing happens.
    dajtlzob(logical_arg(a, 0, false), text_arg(a, 1), text_arg(a, 2, "01"), logical_arg(a, 3, false));
  });
  procs.add("robnaesc", [] { robnaesc(); });
  // Called bare, both closing procedures return the focus to the parent button; false leaves that
  // step out.
  procs.add("robnakon", [](Args a) { robnakon(logical_arg(a, 0, true)); });
  procs.add("robnakon1", [](Args a) { robnakon1(logical_arg(a, 0, true)); });
  procs.add("robdopra", [] { robdopra(); });
  procs.add("robdolft", [] { robdolft(); });
  procs.add("robdodwn", [](Args a) { robdodwn(logical_arg(a, 0, false)); });
  procs.add("robdoup", [](Args a) { robdoup(logical_arg(a, 0, false)); });
  procs.add("robdole", [] { robdole(); });
  procs.add("robhore", [] { robhore(); });
  procs.add("robnalab", [](Args a) { robnalab(text_arg(a, 0)); });
  procs.add("click_tl", [](Args a) { click_tl(text_arg(a, 0)); });
  procs.add("dajshppos", [](Args a) {
    dajshppos(static_cast<int>(number_arg(a, 0)), static_cast<int>(number_arg(a, 1)), logical_arg(a, 2, false));
  });
  procs.add("dajshp02", [](Args a) { dajshp02(text_arg(a, 0), logical_arg(a, 1, false)); });
  procs.add("mojeklav", [] { mojeklav(); });
  procs.add("kontr_ms", [] { kontr_ms(); });
  // The caller's menu code moj_01 and row count moj_max, as the menu programs hand them over.
  procs.add("dajmoj_top", [](Args a) {
    const Variables& vars = publics().vars;
    // The publics stand in only for arguments that are left out; one of the wrong type gives an
    // empty code or 0.
    const std::string code = a.size() > 1 ? text_arg(a, 1) : trim(text(vars, "moj_01").value_or(""));
    const double max = a.size() > 2 ? number_arg(a, 2) : number(vars, "moj_max").value_or(0);
    // A name that is not found gives max + 1, so 9 for 8 rows, and callers must compare the result
    // with their row count.
    return Value::numeric(dajmoj_top(text_arg(a, 0), code, static_cast<int>(max)));
  });
}

}  // namespace zarn::menus
