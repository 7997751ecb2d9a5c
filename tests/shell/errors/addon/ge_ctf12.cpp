// An add-on program for the tests: the installation's Ctrl+F12 program, which notes that it ran
// and with how many arguments.
#include <span>

#include "shell/core/procedures.h"
#include "shell/core/session.h"

extern "C" void zarn_module_register(zarn::core::ModuleProcedures& procs) {
  procs.add("ge_ctf12", [](std::span<const zarn::Value> args) {
    zarn::publics().vars.set("ctf12_ran", zarn::Value::numeric(static_cast<double>(args.size())));
    return zarn::Value::character("ge_ctf12");
  });
}
