#include "shell/help/simulated_click.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWidget>

#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "shell/core/session.h"
#include "shell/forms/control_base.h"

namespace zarn::help {

namespace {

// The widget that takes the click and the point in it: for a grid, the current cell.
std::pair<QWidget*, QPoint> click_target(QWidget* control) {
  if (auto* view = qobject_cast<QAbstractItemView*>(control); view && view->currentIndex().isValid())
    return {view->viewport(), view->visualRect(view->currentIndex()).topLeft() + QPoint(1, 1)};
  return {control, QPoint(1, 1)};
}

void send_mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
  Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

void left_click(QWidget* w, QPoint at, bool twice) {
  send_mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
  send_mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton);
  if (!twice) return;
  send_mouse(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
  send_mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

void right_click(QWidget* w, QPoint at) {
  send_mouse(w, QEvent::MouseButtonPress, at, Qt::RightButton);
  send_mouse(w, QEvent::MouseButtonRelease, at, Qt::RightButton);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
  QApplication::sendEvent(w, &menu);
}

void move_active_form(int rows) {
  QWidget* form = ui::active_form();
  if (!form) return;
  form->move(form->x(), form->y() + rows * static_cast<int>(forms::layout_metric("vyska_riad", 20)));
}

}  // namespace

void pohni(std::optional<bool> double_click, std::optional<bool> f5) {
  QWidget* control = QApplication::focusWidget();
  if (!control) return;
  const QString name = control->objectName().toUpper();
  if (name == "OK" || name == "NE") return;
  auto [target, at] = click_target(control);
  if (!double_click) return left_click(target, at, false);
  if (*double_click) return left_click(target, at, true);
  publics().vars.set("kluc_f5", Value::boolean(f5.value_or(false)));
  right_click(target, at);
}

void click_obj(QWidget* object) {
  if (!object) return;
  object->setFocus();
  auto [target, at] = click_target(object);
  left_click(target, at, false);
}

void f1_pomoc(bool paging) {
  ui::KeyMap& map = ui::KeyTrap::instance().map();
  map.bind("F1", "pohni(.T.)", [] { pohni(true); });
  map.bind("F2", "pohni(.F.)", [] { pohni(false); });
  if (!paging) return;
  map.bind("PgUp", "form up", [] { move_active_form(-1); });
  map.bind("PgDn", "form down", [] { move_active_form(1); });
}

}  // namespace zarn::help
