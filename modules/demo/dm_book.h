// The demo module's book: its entries DMKNIHA.DBF, in the order they were written, in a browse
// form; E opens the entry's edit form.
#pragma once

#include "shell/core/procedures.h"

namespace zarn::demo {

// The help topic of the book (the first page of the module's handbook).
inline constexpr int kBookTopic = 100;

// Registers dm_kniha (opens the book through the module's opener and runs its browse) and the
// browse's module programs dmkgrid (uvod) and dmkdef (vyber).
void register_dm_book(core::ModuleProcedures& procs);

}  // namespace zarn::demo
