// The moves through a module's menus: Esc and the closing of submenus, the arrow keys, the column
// buttons, the clicks on menu buttons, and the key map that binds them.
#pragma once

#include <string>

namespace zarn::menus {

// Esc: closes the deepest open submenu, or hides the menu form when none is open (which hands
// control back to the module).
void robnaesc();
// Closes the second-level menu (with a third-level one); `ci_set` puts the focus back on its
// parent button. tl_stav becomes the column digit, tl_click2 and tl_click3 are cleared.
void robnakon(bool ci_set = true);
// Closes only the third-level menu; tl_stav becomes the second-level code, tl_click3 is cleared.
void robnakon1(bool ci_set = true);

// Right (also Tab) and Left: the next column, or the same entry in the next of the columns
// standing side by side; with a submenu open, as Esc.
void robdopra();
void robdolft();
// Down and Up through the enabled entries of the focused button's menu, wrapping; with `uu` to
// the last (Down) or first (Up) enabled entry. robdole and robhore are End and Home.
void robdodwn(bool uu = false);
void robdoup(bool uu = false);
void robdole();
void robhore();

// The row of a button in the array of menu `code` of `max` rows; max + 1 when it is not there.
int dajmoj_top(const std::string& name, const std::string& code, int max);

// A click on the column button of column "1".."3".
void robnalab(const std::string& moj_stav);
// A click on a menu button: the markers and submenus set, the working month checked, the
// button's action run from the module's menu program "zob" + app_name + "mnu".
void click_tl(const std::string& moj_cmd);
// The marker of a clicked first-level button (row of column `column`) and second-level button.
void dajshppos(int row, int column, bool opens);
void dajshp02(const std::string& code, bool opens);

// Binds the navigation keys of the menus.
void mojeklav();

}  // namespace zarn::menus
