// The demo module's print types: its type list TLACZOZ, the layout lists TLAC_ZOZ (reports),
// TLAC_LBL (labels) and the user's own list TLAC_FRP, made with their demo entries when missing
// and opened by the module's opener under the names the print dialogs ask for.
#pragma once

#include <string>

namespace zarn::demo {

// Opens the print table of that name (lower case); false when the name is not one of them.
bool open_print_table(const std::string& name);

}  // namespace zarn::demo
