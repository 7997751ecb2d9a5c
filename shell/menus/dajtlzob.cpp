#include "shell/menus/dajtlzob.h"

#include "runtime/ui/qt_text.h"
#include "shell/menus/menu_layout.h"

namespace zarn::menus {
namespace {

// The separator after an entry: "MED" in place of the button's "CMD".
QWidget* separator_of(const std::string& button) { return form_part("MED" + button_code(button)); }

// A described entry takes its state from the array; the separator, when the form has one, is
// shown or hidden by it and placed below the entry. True when a visible separator follows.
bool apply(const Menu& m, const MenuEntry& e, QPushButton* b, bool nemoj) {
  if (m.described) {
    b->setEnabled(e.enabled);
    b->setText(caption_text(e.caption, nemoj));
  }
  b->show();
  QWidget* line = separator_of(e.name);
  if (!line) return false;
  line->setVisible(m.described && e.separator);
  line->move(line->x(), b->y() + 31);
  return line->isVisibleTo(line->parentWidget());
}

// Where a submenu's first entry goes: below the parent's top, moved up by whole entry distances
// until its last entry stays above the form's bottom.
int submenu_start(const Menu& m, int separators) {
  const int skip = static_cast<int>(layout_number("tl_topskip", 30));
  const int line = static_cast<int>(layout_number("tl_ciara", -1)) + 3;
  const QPushButton* parent = menu_button("CMD" + m.code);
  int start = (parent ? parent->y() : 0) - 15;
  const int height = m.count * skip + separators * line;
  const int bottom = static_cast<int>(layout_number("scr_height", 480)) - 30;
  while (start + height > bottom) start -= skip;
  if (start < 0) start += skip / 2 + 30;
  return start;
}

int count_separators(const Menu& m) {
  int n = 0;
  for (int row = 1; m.described && row <= m.count; ++row) {
    MenuEntry e = m.entry(row);
    if (e.separator && separator_of(e.name)) ++n;
  }
  return n;
}

// Lays out the entries; gives the number of visible separators.
int show_entries(const Menu& m, bool nemoj) {
  const bool first_level = menu_level(m.code) == 1;
  int separators = 0;
  int top = first_level ? 0 : submenu_start(m, count_separators(m));
  const int skip = static_cast<int>(layout_number("tl_topskip", 30));
  const int line = static_cast<int>(layout_number("tl_ciara", -1)) + 3;
  for (int row = 1; row <= m.count; ++row) {
    const MenuEntry e = m.entry(row);
    QPushButton* b = menu_button(e.name);
    if (!b) continue;
    if (first_level) {
      if (e.top) b->move(b->x(), *e.top);
    } else {
      b->setToolTip(b->statusTip());
      b->move(b->x(), top);
    }
    const bool followed = apply(m, e, b, nemoj);
    separators += followed;
    if (!first_level) top += skip + (followed ? line : 0);
  }
  return separators;
}

bool usable(const QPushButton* b) { return b && b->isEnabled() && !b->isHidden(); }

// Entry `act`, else the first usable one, else entry 01.
QPushButton* first_focus(const Menu& m, const std::string& act) {
  if (!m.described && menu_level(m.code) > 1) return menu_button("CMD" + m.code + act);
  QPushButton* wanted = menu_button("CMD" + m.code + act);
  if (usable(wanted)) return wanted;
  for (int entry = 1; entry <= m.made; ++entry)
    if (QPushButton* b = menu_button("CMD" + m.code + entry_text(entry)); usable(b)) return b;
  for (int row = 1; m.described && row <= m.count; ++row)
    if (QPushButton* b = menu_button(m.entry(row).name); usable(b)) return b;
  return menu_button("CMD" + m.code + "01");
}

void place_frame(const Menu& m, int level, int separators) {
  QWidget* f = frame(level);
  QWidget* mark = marker(level);
  if (!f) return;
  if (level == 1 && layout_number("tl_ciara", -1) < 0) return f->hide();
  int first_top = -1;
  for (int row = 1; row <= m.count && first_top < 0; ++row)
    if (QPushButton* b = menu_button(m.entry(row).name); b && !b->isHidden()) first_top = b->y();
  const int skip = static_cast<int>(layout_number("tl_topskip", 30));
  const int line = static_cast<int>(layout_number("tl_ciara", -1)) + 3;
  f->setGeometry(mark ? mark->x() : f->x(), first_top - 6, f->width(), m.count * skip + 12 + separators * line);
  f->show();
  f->lower();
}

void hide_menu(const Menu& m, int level) {
  const int rows = std::max(m.count, m.made);
  for (int row = 1; row <= rows; ++row) {
    const std::string name = m.described && row <= m.count ? m.entry(row).name : "CMD" + m.code + entry_text(row);
    if (QPushButton* b = menu_button(name)) b->hide();
    if (QWidget* line = separator_of(name)) line->hide();
  }
  if (QWidget* mark = marker(level)) mark->hide();
  if (QWidget* f = frame(level)) f->hide();
}

}  // namespace

void dajtlzob(bool show, const std::string& code, const std::string& act, bool nemoj) {
  const int level = menu_level(code);
  if (!ofrmmanager() || level == 0) return;
  const Menu m = menu(code);
  if (!show) {
    hide_menu(m, level);
    return refresh();
  }
  const int separators = show_entries(m, nemoj);
  QPushButton* focus = first_focus(m, act.empty() ? "01" : act);
  place_marker(level, focus);
  place_frame(m, level, separators);
  focus_button(focus);
  refresh();
}

}  // namespace zarn::menus
