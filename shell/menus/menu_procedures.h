// The menu procedures by name, for the module applications' forms and command texts.
#pragma once

namespace zarn::menus {

void register_menu_procedures();

}  // namespace zarn::menus
