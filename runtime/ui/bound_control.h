// The base every bound control of the forms shares: the source it shows and stores, refresh,
// When (may the control take the focus) and Valid (may the focus leave; a failing Valid keeps
// it), focus events, interactive and programmatic change, double, right and middle click, the
// status-bar text shown while it has the focus, a help topic and a comment.
//
// A BoundControl is attached to any widget; the widget's class tells it how to read and set the
// widget's value (Access). It watches the widget's events and calls the hooks a class sets.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>

#include "runtime/expr/context.h"
#include "runtime/expr/value.h"
#include "runtime/ui/bound_source.h"

class QWidget;

namespace zarn::ui {

class BoundControl : public QObject {
  Q_OBJECT

 public:
  struct Access {
    std::function<expr::Value()> get;           // the widget's value as the source holds it
    std::function<void(const expr::Value&)> set;  // shows a value; emits no interactive change
  };

  BoundControl(QWidget* widget, expr::Context& ctx, Access access);

  QWidget* widget() const { return widget_; }
  expr::Context& context() const { return ctx_; }

  // Binds to the source named (nothing for an empty text) and shows its value.
  void set_source(std::string_view name);
  const BoundSource& source() const { return source_; }

  // Source -> widget.
  void refresh();
  // Widget -> source; false when the writer refused (a field whose record could not be locked).
  bool store();
  // A change by program: the value is shown, stored and the programmatic-change hook runs.
  void set_value(const expr::Value& value);
  expr::Value value() const { return access_.get(); }

  // Hooks; an unset one does nothing (When and Valid: allowed).
  std::function<bool()> when;
  std::function<bool()> valid;
  std::function<void()> got_focus, lost_focus;
  std::function<void()> interactive_change, programmatic_change;
  std::function<void()> double_click, right_click, middle_click;
  // Called for every key the widget gets, before the widget; true eats the key.
  std::function<bool(QKeyCombination key, const QString& text)> key_press;

  // Whether leaving the control stores its value (a pick list stores only what is chosen).
  bool store_on_leave = true;
  QString status_text = QStringLiteral(" ");
  int help_topic = 0;
  std::string comment;

  // Runs Valid for the focus leaving; on success the value is stored.
  bool validate();
  // The widget's code tells the base of a change the user made.
  void changed_by_user();
  // Programmatic changes to the widget that are not the user's (refresh) are silenced.
  bool refreshing() const { return refreshing_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool leaving_key(QKeyCombination key) const;

  QPointer<QWidget> widget_;
  expr::Context& ctx_;
  Access access_;
  BoundSource source_;
  bool refreshing_ = false;
  bool validated_ = false;  // the key that moved the focus on ran Valid already
  bool restoring_ = false;  // the focus is being put back after a failing Valid
};

// The control of a widget, nullptr when it has none.
BoundControl* bound_control(const QWidget* widget);

}  // namespace zarn::ui
