// What every control class of the library adds to its widget: a bound control over the run's
// context, its colours with white on blue while it has the focus, a status-bar text.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/expr/variables.h"
#include "runtime/ui/bound_control.h"
#include "shell/forms/control_colours.h"

namespace zarn::forms {

ui::BoundControl* attach(QWidget* w, ui::BoundControl::Access access, const ControlColours& colours);
// Runs `more` after what the hook did already.
void chain(std::function<void()>& hook, std::function<void()> more);

// A number public of the layout (vyska_cmd, sirka_tb, ...), `fallback` when undefined.
double layout_metric(std::string_view name, double fallback);
// The run's memory variables.
expr::VariableRegistry& vars();

// The first widget below root (root itself included) whose object name is `name`, any case.
QWidget* find_named(QWidget* root, const QString& name);

// The form a control sits on: the active modal form, else the window of the focus.
QWidget* active_form_widget();

// The note that the key or click does nothing here.
void nic();

}  // namespace zarn::forms
