// What the menu procedures read of a module's tile screen: the form (the public ofrmmanager), its
// buttons, separators and shapes found by name, and the publics the module describes its menus
// in.
//
// A menu has a code: "1".."3" for the columns, a submenu the code of the button that opens it.
// The buttons of menu C are "CMD" + C + a two-digit entry number, so the length of a button's
// name (6, 8, 10) gives its level (1, 2, 3); the separator after an entry is "MED" + the same.
// The optional array tk_ + C has a row per entry: 1 the button's name, 3 enabled, 4 the top
// (first level only), 5 the caption, 6 a separator follows. tl_pocact + C counts its rows,
// tl_pocmax + C the buttons made for the menu.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <optional>
#include <string>
#include <string_view>

namespace zarn::menus {

// The module's menu form; nothing while the module has none.
void set_ofrmmanager(QDialog* form);
QDialog* ofrmmanager();

// tl_stav, the open menu path: one column digit, or the code of the open second- or third-level
// menu; empty when the three columns stand side by side.
std::string tl_stav();
void set_tl_stav(const std::string& stav);

// A number or text public, with a default when the module did not set it.
double layout_number(std::string_view name, double fallback = 0);
std::string layout_text(std::string_view name);

// The level of a menu code (1, 2, 3) and of a button name (0 when it is no menu button).
int menu_level(std::string_view code);
int button_level(std::string_view name);
// "CMD101" -> "101".
std::string button_code(std::string_view name);
// The entry number, as two digits.
std::string entry_text(int entry);

struct MenuEntry {
  std::string name;
  bool enabled = true;
  std::optional<int> top;
  std::string caption;
  bool separator = false;
};

// A menu as its array describes it, or by its buttons when it has none.
struct Menu {
  std::string code;
  bool described = false;  // it has its array tk_ + code
  int count = 0;           // the array's rows, else the buttons made for it
  int made = 0;            // tl_pocmax + code
  MenuEntry entry(int row) const;  // row from 1
};
Menu menu(const std::string& code);

QPushButton* menu_button(std::string_view name);
QWidget* form_part(std::string_view name);  // a separator or a shape

// The marker and the frame of a level: shp01/shp08, shp02/shp03, shp04/shp05.
QWidget* marker(int level);
QWidget* frame(int level);
// The level's marker shown 9 points left of the button and 1 point above it, behind it.
void place_marker(int level, const QWidget* button);

// The button that has the focus on the menu form (it need not be the active window yet).
QPushButton* focused_button();
void focus_button(QPushButton* button);

// A caption with the access-key mark "\<" as Qt writes it, or without it.
QString caption_text(const std::string& caption, bool without_access_keys);

void refresh();

}  // namespace zarn::menus
