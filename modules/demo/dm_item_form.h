// The edit form of one item of the demo browse's list DMPOLOZ.DBF (commands E and A).
#pragma once

#include "shell/core/procedures.h"

namespace zarn::demo {

// The help topic of the item form.
inline constexpr int kItemFormTopic = 130;

// Shows the form over the current item (E) or over a new, empty one (A); true when it was
// confirmed and the item written.
bool edit_item(bool new_item);

// Registers the form's check dmpoloz.kontrola, which writes the item.
void register_dm_item_form(core::ModuleProcedures& procs);

}  // namespace zarn::demo
