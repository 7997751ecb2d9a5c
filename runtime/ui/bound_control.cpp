#include "runtime/ui/bound_control.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include "runtime/ui/app_window.h"
#include "runtime/ui/key_codes.h"

namespace zarn::ui {
namespace {

constexpr const char* kControlProperty = "zarn_bound_control";

void run(const std::function<void()>& hook) {
  if (hook) hook();
}

// The next widget of the window that Tab would reach.
void focus_next(QWidget* from) {
  for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(from->window()) &&
        w->window() == from->window()) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
}

}  // namespace

BoundControl::BoundControl(QWidget* widget, expr::Context& ctx, Access access)
    : QObject(widget), widget_(widget), ctx_(ctx), access_(std::move(access)) {
  widget->installEventFilter(this);
  widget->setProperty(kControlProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

BoundControl* bound_control(const QWidget* widget) {
  if (!widget) return nullptr;
  return qobject_cast<BoundControl*>(widget->property(kControlProperty).value<QObject*>());
}

void BoundControl::set_source(std::string_view name) {
  source_ = name.empty() ? BoundSource() : BoundSource::parse(name);
  refresh();
}

void BoundControl::refresh() {
  if (source_.kind() == BoundSource::Kind::kNone) return;
  refreshing_ = true;
  struct Back {
    bool& flag;
    ~Back() { flag = false; }
  } back{refreshing_};
  access_.set(source_.read(ctx_));
}

bool BoundControl::store() {
  if (source_.kind() == BoundSource::Kind::kNone) return true;
  if (source_.write(ctx_, access_.get())) return true;
  refresh();  // the record was not written: show what it holds
  return false;
}

void BoundControl::set_value(const expr::Value& value) {
  refreshing_ = true;
  access_.set(value);
  refreshing_ = false;
  store();
  run(programmatic_change);
}

void BoundControl::changed_by_user() {
  if (!refreshing_) run(interactive_change);
}

bool BoundControl::validate() {
  if (valid && !valid()) return false;
  return !store_on_leave || store();
}

bool BoundControl::leaving_key(QKeyCombination key) const {
  auto code = key_code(key);
  return code && (*code == kKeyTab || *code == kKeyBacktab || *code == kKeyEnter);
}

bool BoundControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched != widget_) return false;
  switch (event->type()) {
    case QEvent::FocusIn: {
      if (restoring_) {
        restoring_ = false;
        return false;
      }
      if (when && !when()) {
        // A control that may not be entered passes the focus on in the direction it came.
        bool back = static_cast<QFocusEvent*>(event)->reason() == Qt::BacktabFocusReason;
        QTimer::singleShot(0, widget_, [w = widget_, back] {
          if (!w || !w->hasFocus()) return;
          QWidget* next = back ? w->previousInFocusChain() : w->nextInFocusChain();
          if (next && next != w) next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        });
        return false;
      }
      validated_ = false;
      set_status_text(status_text);
      run(got_focus);
      return false;
    }
    case QEvent::FocusOut: {
      auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Another window taking the focus (a message box, the wait window) is no leaving.
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
      if (!validated_ && !restoring_ && !validate()) {
        restoring_ = true;
        QTimer::singleShot(0, widget_, [w = widget_] {
          if (w) w->setFocus(Qt::OtherFocusReason);
        });
        return false;
      }
      validated_ = false;
      run(lost_focus);
      return false;
    }
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      note_key(key->keyCombination());
      if (key_press && key_press(key->keyCombination(), key->text())) return true;
      if (leaving_key(key->keyCombination())) {
        if (!validate()) return true;  // the focus stays
        validated_ = true;
        if (key_code(key->keyCombination()) == kKeyEnter) {
          // Enter moves on as Tab does.
          focus_next(widget_);
          return true;
        }
      }
      return false;
    }
    case QEvent::MouseButtonDblClick:
      if (double_click) {
        double_click();
        return true;
      }
      return false;
    case QEvent::MouseButtonPress: {
      auto button = static_cast<QMouseEvent*>(event)->button();
      if (button == Qt::RightButton && right_click) {
        right_click();
        return true;
      }
      if (button == Qt::MiddleButton && middle_click) {
        middle_click();
        return true;
      }
      return false;
    }
    default: return false;
  }
}

}  // namespace zarn::ui
