// Showing and hiding one menu of a module's tile screen with its marker and frame.
#pragma once

#include <string>

namespace zarn::menus {

// Shows (true) or hides one menu: its buttons as its array describes them (a submenu laid out
// below its parent button, moved up until it fits the form), the separators that follow
// entries, the level's frame, and the focus on entry `act` or the first usable one after it
// with the level's marker behind it. `nemoj` drops the access keys from the captions.
void dajtlzob(bool show, const std::string& code, const std::string& act = "01", bool nemoj = false);

}  // namespace zarn::menus
