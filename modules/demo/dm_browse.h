// The demo module's browse: its list of items DMPOLOZ.DBF in a full-screen browse form with the
// browse toolbar, commands, marks, totals and the deletion mode with its journal DMZMAZ.DBF.
#pragma once

#include "shell/core/procedures.h"

namespace zarn::demo {

// The help topic of the list of items (its page in the module's handbook).
inline constexpr int kBrowseTopic = 120;

// Registers dm_browse (opens DMPOLOZ, made with its records when missing, and runs the browse;
// the public dm_mazanie .T. starts it in deletion mode), dm_polozky (opens the table only), and
// the browse's module programs dmgrid (uvod, invent), dmdef (vyber, zmen_r_s) and dmmaz
// (dokonc_maz).
void register_dm_browse(core::ModuleProcedures& procs);

}  // namespace zarn::demo
