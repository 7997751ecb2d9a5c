// The demo module's hook of the marking and sorting menu.
#pragma once

#include "shell/core/procedures.h"

namespace zarn::demo {

// Registers dm_query, called with .F. before the menu is shown (the module may adapt it) and with
// .T. for an operation that a module added to the menu. The demo adds none and keeps the menu as
// it is; it leaves the last argument in the public dm_query.
void register_dm_query(core::ModuleProcedures& procs);

}  // namespace zarn::demo
