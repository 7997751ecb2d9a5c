// The edit form of one entry of the demo module's book.
#pragma once

#include "shell/core/procedures.h"

namespace zarn::demo {

// Registers dm_fedit (shows the form over the current entry of DMKNIHA, modally) and
// zarndm.kontrola (the form's check, which writes the entry).
void register_dm_fedit(core::ModuleProcedures& procs);

}  // namespace zarn::demo
