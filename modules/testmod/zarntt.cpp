// The module application TT, which the shell's tests load as a user's tile would: its main
// procedure works on the program's state as every module does (a public, a variable, a table
// opened in the run's work areas) and registers a procedure that the shell calls by name.
#include <span>
#include <string>

#include "runtime/workarea/work_areas.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"

namespace {

using zarn::Value;

// zarntt: the main procedure. The table to open is named by the variable tt_table.
Value zarntt(zarn::expr::Context& ctx, std::span<const Value>) {
  zarn::publics().zarnprivc() = "TT";
  ctx.variables->set("tt_ran", Value::boolean(true));
  if (const auto* table = ctx.variables->find("tt_table")) {
    runtime::workarea::WorkAreas& areas = zarn::core::work_areas();
    areas.select(0);
    areas.use(table->value.text, {.alias = "TTDATA", .exclusive = false});
  }
  return Value::boolean(true);
}

}  // namespace

extern "C" void zarn_module_register(zarn::core::ModuleProcedures& procs) {
  procs.add("zarntt", zarntt);
  procs.add("tt_echo", [](std::span<const Value> args) {
    return Value::character("TT:" + (args.empty() ? std::string() : args[0].text));
  });
}
