/*
 * Turns the module's public variables and the named widgets of its form into the menus the other
 * procedures work on. The state lives in the session's publics and in one static pointer to the
 * form. menu() gathers a menu's counts, and Menu::entry() then reads the array afresh for each
 * row, so changes the module makes to it show at the next call. Lookups give null without a form
 * or a matching widget, and callers have to check for that.
 */
#include "shell/menus/menu_layout.h"

#include <QPointer>
#include <cstdio>

#include "runtime/ui/qt_text.h"
#include "shell/core/session.h"
#include "shell/forms/control_base.h"
#include "shell/mainwin/zarnmods.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::menus {
namespace {

// A QPointer turns null when the dialog is destroyed, so ofrmmanager() does not hand out a
// dangling form. It does not own the dialog.
QPointer<QDialog>& form_pointer() {
  static QPointer<QDialog> form;
  return form;
}

Variables& vars() { return publics().vars; }

// tk_ + code: a menu's description, when the module made one.
const expr::Variable* description(const std::string& code) {
  // A public of this name that is no array counts as no description, and the menu then goes by its
  // buttons.
  const expr::Variable* v = vars().find("tk_" + code);
  return v && v->is_array ? v : nullptr;
}

const Value* cell(const expr::Variable& array, int row, int column) {
  // Elements lie row by row: with 6 columns, row 2, column 3 is element 8. An array without a
  // column count is read as a single column, and a column it lacks gives null.
  const int columns = std::max(array.columns, 1);
  const std::size_t at = static_cast<std::size_t>((row - 1) * columns + (column - 1));
  return row >= 1 && row <= array.rows && column <= columns && at < array.elements.size() ? &array.elements[at] : nullptr;
}

}  // namespace

void set_ofrmmanager(QDialog* form) { form_pointer() = form; }
QDialog* ofrmmanager() { return form_pointer().data(); }

std::string tl_stav() { return trim(layout_text("tl_stav")); }
void set_tl_stav(const std::string& stav) { vars().set("tl_stav", Value::character(stav)); }

double layout_number(std::string_view name, double fallback) { return number(vars(), name).value_or(fallback); }
std::string layout_text(std::string_view name) { return text(vars(), name).value_or(std::string()); }

int menu_level(std::string_view code) {
  switch (code.size()) {
    case 1: return 1;
    case 3: return 2;
    case 5: return 3;
    default: return 0;
  }
}

int button_level(std::string_view name) {
  // The prefix may be in either case, but the length must fit exactly: a 7-character name has
  // level 0.
  if (name.size() < 6 || upper(name.substr(0, 3)) != "CMD") return 0;
  switch (name.size()) {
    case 6: return 1;
    case 8: return 2;
    case 10: return 3;
    default: return 0;
  }
}

std::string button_code(std::string_view name) { return std::string(name.size() > 3 ? name.substr(3) : std::string_view()); }

std::string entry_text(int entry) {
  // Entry 7 gives "07". From 100 on the text has three digits, and the button name no longer fits
  // a level.
  char two[16];
  std::snprintf(two, sizeof two, "%02d", entry);
  return two;
}

MenuEntry Menu::entry(int row) const {
  MenuEntry e;
  const expr::Variable* array = described ? description(code) : nullptr;
  if (!array) {
    e.name = "CMD" + code + entry_text(row);
    return e;
  }
  // A cell replaces the default only when it has the expected type, so a short or partly filled
  // array still gives an enabled entry without a separator. A row without a name stays empty, and
  // menu_button finds nothing for it.
  if (const Value* v = cell(*array, row, 1); v && v->type == expr::Type::kCharacter) e.name = trim(v->text);
  if (const Value* v = cell(*array, row, 3); v && v->type == expr::Type::kLogical) e.enabled = v->logical;
  if (const Value* v = cell(*array, row, 4); v && v->type == expr::Type::kNumeric) e.top = static_cast<int>(v->number);
  if (const Value* v = cell(*array, row, 5); v && v->type == expr::Type::kCharacter) e.caption = v->text;
  if (const Value* v = cell(*array, row, 6); v && v->type == expr::Type::kLogical) e.separator = v->logical;
  return e;
}

Menu menu(const std::string& code) {
  Menu m;
  m.code = code;
  m.described = description(code) != nullptr;
  m.made = static_cast<int>(layout_number("tl_pocmax" + code));
  // tl_pocact may differ from the array's size; without it all rows count. `made` is 0 when
  // tl_pocmax is not set.
  m.count = m.described ? static_cast<int>(layout_number("tl_pocact" + code, description(code)->rows)) : m.made;
  return m;
}

QPushButton* menu_button(std::string_view name) {
  QDialog* form = ofrmmanager();
  return form && !name.empty() ? qobject_cast<QPushButton*>(forms::find_named(form, ui::qs(name))) : nullptr;
}

QWidget* form_part(std::string_view name) {
  QDialog* form = ofrmmanager();
  return form ? forms::find_named(form, ui::qs(name)) : nullptr;
}

QWidget* marker(int level) {
  static const char* const kNames[] = {"shp01", "shp02", "shp04"};
  return level >= 1 && level <= 3 ? form_part(kNames[level - 1]) : nullptr;
}

QWidget* frame(int level) {
  static const char* const kNames[] = {"shp08", "shp03", "shp05"};
  return level >= 1 && level <= 3 ? form_part(kNames[level - 1]) : nullptr;
}

void place_marker(int level, const QWidget* button) {
  QWidget* m = marker(level);
  if (!m || !button) return;
  // A button at (100, 50) puts the marker at (91, 49).
  m->move(button->x() - 9, button->y() - 1);
  m->show();
  // Qt stacks only siblings, so marker and button need the same parent. The cast is there for Qt's
  // signature; the button is not altered.
  m->stackUnder(const_cast<QWidget*>(button));
}

QPushButton* focused_button() {
  QDialog* form = ofrmmanager();
  if (!form) return nullptr;
  auto* b = qobject_cast<QPushButton*>(form->focusWidget());
  return b && button_level(ui::to1250(b->objectName())) > 0 ? b : nullptr;
}

void focus_button(QPushButton* button) {
  if (button) button->setFocus(Qt::OtherFocusReason);
}

QString caption_text(const std::string& caption, bool without_access_keys) {
  std::string plain = caption;
  // Each pass removes one two-character mark, so the loop ends when none is left.
  if (without_access_keys)
    for (std::size_t at; (at = plain.find("\\<")) != std::string::npos;) plain.erase(at, 2);
  return ui::qs(mainwin::qt_hot_key(plain));
}

void refresh() {
  // update() only schedules the repaint, so several calls in a row can be merged into one.
  if (QDialog* form = ofrmmanager()) form->update();
}

}  // namespace zarn::menus
