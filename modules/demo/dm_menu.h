// The demo module's menu: its tile screen with three columns, submenus on two levels, a disabled
// entry, separators and a common action for the entries of one submenu, and the menu program
// zobdmmnu with its robna procedures.
#pragma once

#include "shell/core/procedures.h"

namespace zarn::demo {

// The help topic of the menu screen (its page in the module's handbook).
inline constexpr int kMenuTopic = 110;

// Registers dm_menu (builds the tile screen and runs it until it is hidden) and the menu
// program's procedures. The public dm_akcia holds the code of the last action that ran.
void register_dm_menu(core::ModuleProcedures& procs);

}  // namespace zarn::demo
