// The guard against a working month that another user changed while a module works in its
// latest month.
#pragma once

namespace zarn::menus {

// In the modules MY, IM (with the month of ZP), PO and JA, working in their latest month: when
// the module's record of its date table "zarndate" holds another month or year, says so, closes
// every table and hides the menu form, which ends the module's menu. A date table that cannot be
// opened, or has no record for the module, is no change.
void kontr_ms();

}  // namespace zarn::menus
