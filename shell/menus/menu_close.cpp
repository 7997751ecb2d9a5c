// Esc and the closing of submenus.
#include "shell/core/session.h"
#include "shell/menus/dajtlzob.h"
#include "shell/menus/menu_layout.h"
#include "shell/menus/robnaesc.h"

namespace zarn::menus {
namespace {

// An empty handler makes run_button fall back to the button's own "robna" procedure.
void clear_handler(const char* name) { publics().vars.set(name, Value::character("")); }

// The focus back on a submenu's parent button, with its level's marker.
void back_to(const std::string& code) {
  // Menu "101" was opened by button CMD101, which is a first-level button, so the marker belongs
  // to the level above the closed menu.
  QPushButton* parent = menu_button("CMD" + code);
  place_marker(button_level("CMD" + code), parent);
  focus_button(parent);
}

}  // namespace

void robnakon(bool ci_set) {
  // This copy keeps the old path for the steps below, after tl_stav itself is shortened to the
  // column digit.
  const std::string stav = tl_stav();
  if (stav.size() < 3) return;
  if (stav.size() >= 5) dajtlzob(false, stav.substr(0, 5));
  if (stav.size() == 3) dajtlzob(true, stav.substr(0, 1), stav.substr(1, 2));
  dajtlzob(false, stav.substr(0, 3));
  if (ci_set) back_to(stav.substr(0, 3));
  set_tl_stav(stav.substr(0, 1));
  clear_handler("tl_click2");
  clear_handler("tl_click3");
}

void robnakon1(bool ci_set) {
  const std::string stav = tl_stav();
  if (stav.size() < 5) return;
  dajtlzob(false, stav.substr(0, 5));
  // From "10102" this redraws menu "101" on entry "02" with its access keys back. tl_click2 is
  // kept, since the second level stays open.
  dajtlzob(true, stav.substr(0, 3), stav.substr(3, 2));
  if (ci_set) back_to(stav.substr(0, 5));
  set_tl_stav(stav.substr(0, 3));
  clear_handler("tl_click3");
}

void robnaesc() {
  // Each call closes one step at most.
  const std::size_t open = tl_stav().size();
  if (open >= 5) return robnakon1();
  if (open >= 3) return robnakon();
  if (QDialog* form = ofrmmanager()) form->hide();
}

}  // namespace zarn::menus
