// Clicks on the column buttons and on the menu buttons.
#include <QApplication>

#include "runtime/ui/qt_text.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/dialogs/pause.h"
#include "shell/dialogs/standard_keys.h"
#include "shell/mainwin/module_interface.h"
#include "shell/menus/dajtlzob.h"
#include "shell/menus/kontr_ms.h"
#include "shell/menus/menu_layout.h"
#include "shell/menus/robnaesc.h"
#include "shell/util/text.h"

namespace zarn::menus {
namespace {

// How often a click waits for the menu form to be active again after its action.
constexpr int kActivationPauses = 16;

// A submenu is recognised by the ">" in the caption alone, so a module's captions must keep it.
bool opens_submenu(const QPushButton* b) { return b && b->text().contains('>'); }

// The procedure `name` of the module's menu program "zob" + app_name + "mnu".
void run_action(const std::string& name, const std::vector<Value>& args = {}) {
  const std::string program = mainwin::menu_program_of(lower(trim(layout_text("app_name"))));
  // A name with a dot already names its program, as a tl_click2 or tl_click3 handler may; a bare
  // name gets the module's menu program in front.
  const std::string qualified = name.find('.') == std::string::npos ? program + "." + name : name;
  core::procedures().call(qualified, std::span<const Value>(args));
}

// Step 2 of a click: the open submenus and the markers as the clicked button's level needs.
void set_menus_for(const std::string& code, int level, QPushButton* b) {
  const bool opens = opens_submenu(b);
  if (level == 1) {
    if (tl_stav().size() >= 3) robnakon(false);
    // For "102" this redraws menu "1" on entry "02". The last argument drops the access keys from
    // a described parent menu while its submenu is open.
    if (opens) dajtlzob(true, code.substr(0, 1), code.substr(1, 2), true);
    dajshppos(std::stoi(code.substr(1, 2)), code[0] - '0', opens);
  } else if (level == 2) {
    if (tl_stav().size() >= 5) robnakon1(false);
    if (opens) dajtlzob(true, code.substr(0, 3), code.substr(3, 2), true);
    dajshp02(code, opens);
  }
  place_marker(level, b);
  refresh();
}

// Step 4: the button's own action, or the common handler of its level.
void run_button(const std::string& code, int level) {
  QDialog* form = ofrmmanager();
  // kontr_ms runs just before this and hides the form on a changed month; the click then shows the
  // form again and runs robna301 in place of the button's own action.
  if (form && form->isHidden()) {
    form->show();
    return run_action("robna301");
  }
  Variables& vars = publics().vars;
  // Both handlers are copied before the switch clears them. Clearing comes before the action runs,
  // so handlers the action sets for a submenu it opens stay in force.
  const std::string click2 = trim(layout_text("tl_click2")), click3 = trim(layout_text("tl_click3"));
  const std::vector<Value> with_code = {Value::character(code)};
  switch (level) {
    case 3:
      return click3.empty() ? run_action("robna" + code) : run_action(click3, with_code);
    case 2:
      vars.set("tl_click3", Value::character(""));
      return click2.empty() ? run_action("robna" + code) : run_action(click2, with_code);
    default:
      vars.set("tl_click2", Value::character(""));
      vars.set("tl_click3", Value::character(""));
      return run_action("robna" + code);
  }
}

// Ends early once the form is gone, hidden or active, and otherwise gives up after the last pause.
void wait_for_form() {
  for (int i = 0; i < kActivationPauses; ++i) {
    QDialog* form = ofrmmanager();
    if (!form || form->isHidden() || QApplication::activeWindow() == form) return;
    dialogs::zadrz();
  }
}

}  // namespace

void robnalab(const std::string& moj_stav) {
  // A click on the column that is already open changes nothing, even with a submenu showing.
  // Otherwise the path closes from its deepest menu: "10102" hides "10102", "101" and then "1".
  const std::string stav = tl_stav();
  if (!stav.empty() && stav.substr(0, 1) == moj_stav) return;
  if (stav.size() >= 5) dajtlzob(false, stav.substr(0, 5));
  if (stav.size() >= 3) dajtlzob(false, stav.substr(0, 3));
  if (stav.empty())
    for (const char* column : {"1", "2", "3"}) dajtlzob(false, column);
  else
    dajtlzob(false, stav.substr(0, 1));
  set_tl_stav(moj_stav);
  dajtlzob(true, moj_stav);
}

void dajshppos(int row, int column, bool opens) {
  const std::string name = "CMD" + std::to_string(column) + entry_text(row);
  place_marker(1, menu_button(name));
  if (opens) return;
  // Without a submenu the deeper markers and frames have nothing to surround; with one they stay
  // as they are.
  for (int level : {2, 3}) {
    if (QWidget* m = marker(level)) m->hide();
    if (QWidget* f = frame(level)) f->hide();
  }
}

void dajshp02(const std::string& code, bool opens) {
  place_marker(2, menu_button("CMD" + code));
  if (opens) return;
  if (QWidget* m = marker(3)) m->hide();
  if (QWidget* f = frame(3)) f->hide();
}

void click_tl(const std::string& moj_cmd) {
  dialogs::cistif();
  const std::string name = upper(trim(moj_cmd));
  const std::string code = button_code(name);
  const int level = button_level(name);
  if (level == 0) return;
  QPushButton* clicked = menu_button(name);
  set_menus_for(code, level, clicked);
  kontr_ms();
  run_button(code, level);
  dialogs::cistif();
  wait_for_form();
  // The action may have moved the focus, for example into a submenu it opened. The clicked button
  // gets its marker first and the newly focused one after it, so each level's marker is right and
  // the focus ends where the action left it.
  QPushButton* left_on = focused_button();
  if (clicked && !clicked->isHidden()) {
    focus_button(clicked);
    place_marker(level, clicked);
  }
  if (left_on && left_on != clicked && !left_on->isHidden()) {
    focus_button(left_on);
    place_marker(button_level(ui::to1250(left_on->objectName())), left_on);
  }
  mojeklav();
  refresh();
}

}  // namespace zarn::menus
