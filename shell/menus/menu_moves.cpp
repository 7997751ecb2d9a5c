// The arrow keys and Home/End on the menus.
#include "runtime/ui/qt_text.h"
#include "shell/dialogs/pause.h"
#include "shell/menus/dajtlzob.h"
#include "shell/menus/menu_layout.h"
#include "shell/menus/robnaesc.h"
#include "shell/util/text.h"

namespace zarn::menus {
namespace {

std::string name_of(const QWidget* w) { return ui::to1250(w->objectName()); }

// The focused menu button; when the focus is not known yet, it gets a moment once.
QPushButton* focus_after_pause() {
  QPushButton* b = focused_button();
  if (b) return b;
  dialogs::zadrz(0.1);
  return focused_button();
}

// Right (+1) or Left (-1) among the columns 1..3, wrapping.
int next_column(int column, int step) { return (column - 1 + step + 3) % 3 + 1; }

void sideways(int step) {
  QPushButton* focus = focus_after_pause();
  if (!focus) return;
  const std::string stav = tl_stav();
  if (stav.size() >= 3) return robnaesc();
  if (stav.size() == 1) {
    const int to = next_column(stav[0] - '0', step);
    dajtlzob(false, stav);
    set_tl_stav(std::to_string(to));
    return dajtlzob(true, std::to_string(to));
  }
  // The three columns side by side: the same entry in the next column, or its last.
  const std::string code = button_code(upper(name_of(focus)));
  if (code.size() != 3) return;
  const int to = next_column(code[0] - '0', step);
  const int entry = std::min(std::stoi(code.substr(1)), std::max(1, menu(std::to_string(to)).made));
  QPushButton* target = menu_button("CMD" + std::to_string(to) + entry_text(entry));
  if (!target) return;
  focus_button(target);
  if (QWidget* m = marker(1)) {
    const int left = static_cast<int>(layout_number("tl_lft") + (to - 1) * layout_number("tl_lftskip")) - 9;
    m->move(left, target->y() - 1);
    m->stackUnder(target);
  }
}

bool usable(const QPushButton* b) { return b && b->isEnabled() && !b->isHidden(); }

// Down (+1) or Up (-1) in the focused button's menu; with `uu` the last or first usable entry.
void vertical(int step, bool uu) {
  QPushButton* focus = focused_button();
  if (!focus) return;
  const std::string name = upper(name_of(focus));
  const std::string code = button_code(name).substr(0, button_code(name).size() - 2);
  const Menu m = menu(code);
  if (m.count <= 0) return;
  auto button_at = [&](int row) { return menu_button(m.described ? m.entry(row).name : "CMD" + code + entry_text(row)); };
  const int here = m.described ? dajmoj_top(name, code, m.count) : std::stoi(name.substr(name.size() - 2));
  auto next = [&](int row, int by) { return (row - 1 + by + m.count) % m.count + 1; };
  int row = uu ? (step > 0 ? m.count : 1) : next(here, step);
  const int by = uu ? -step : step;  // End looks back from the last entry, Home on from the first
  for (int tries = 0; tries < m.count && !usable(button_at(row)); ++tries) row = next(row, by);
  QPushButton* target = button_at(row);
  if (!usable(target)) return;
  if (QWidget* mark = marker(button_level(name))) {
    mark->move(mark->x(), target->y() - 1);
    mark->stackUnder(target);
  }
  focus_button(target);
}

}  // namespace

int dajmoj_top(const std::string& name, const std::string& code, int max) {
  const Menu m = menu(code);
  for (int row = 1; row <= max && m.described; ++row)
    if (upper(m.entry(row).name) == upper(name)) return row;
  return max + 1;
}

void robdopra() { sideways(+1); }
void robdolft() { sideways(-1); }
void robdodwn(bool uu) { vertical(+1, uu); }
void robdoup(bool uu) { vertical(-1, uu); }
void robdole() { robdodwn(true); }
void robhore() { robdoup(true); }

}  // namespace zarn::menus
