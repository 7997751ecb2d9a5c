#include "shell/forms/control_base.h"

#include <QApplication>

#include "runtime/ui/forms.h"
#include "shell/core/run_context.h"
#include "shell/dialogs/key_handlers.h"
#include "shell/util/variables.h"

namespace zarn::forms {

ui::BoundControl* attach(QWidget* w, ui::BoundControl::Access access, const ControlColours& colours) {
  auto* c = new ui::BoundControl(w, core::run_context(), std::move(access));
  colours.apply(w);
  c->got_focus = [w, colours] { colours.focus(w); };
  c->lost_focus = [w, colours] { colours.apply(w); };
  return c;
}

void chain(std::function<void()>& hook, std::function<void()> more) {
  hook = [first = hook, more = std::move(more)] {
    if (first) first();
    more();
  };
}

double layout_metric(std::string_view name, double fallback) { return number(vars(), name).value_or(fallback); }

expr::VariableRegistry& vars() { return *core::run_context().variables; }

QWidget* find_named(QWidget* root, const QString& name) {
  if (!root) return nullptr;
  if (root->objectName().compare(name, Qt::CaseInsensitive) == 0) return root;
  for (QWidget* w : root->findChildren<QWidget*>())
    if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) return w;
  return nullptr;
}

QWidget* active_form_widget() {
  if (QWidget* f = ui::active_form()) return f;
  if (QWidget* f = QApplication::focusWidget()) return f->window();
  return QApplication::activeWindow();
}

void nic() { dialogs::nic(); }

}  // namespace zarn::forms
