#include "runtime/ui/forms.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <vector>

namespace zarn::ui {
namespace {

std::vector<QPointer<QWidget>> g_stack;
std::deque<ModalScript::Script> g_scripts;

}  // namespace

int run_modal(QDialog& form) {
  g_stack.emplace_back(&form);
  if (!g_scripts.empty()) {
    ModalScript::Script script = std::move(g_scripts.front());
    g_scripts.pop_front();
    QTimer::singleShot(0, &form, [&form, script = std::move(script)] {
      form.activateWindow();
      QApplication::setActiveWindow(&form);
      script(form);
      if (form.isVisible()) form.done(ModalScript::kLeftOpen);
    });
  }
  const int code = form.exec();
  std::erase_if(g_stack, [&](const QPointer<QWidget>& w) { return w == &form || w.isNull(); });
  return code;
}

QWidget* active_form() {
  while (!g_stack.empty() && g_stack.back().isNull()) g_stack.pop_back();
  return g_stack.empty() ? nullptr : g_stack.back().data();
}

int active_form_depth() { return static_cast<int>(g_stack.size()); }

void ModalScript::push(Script script) { g_scripts.push_back(std::move(script)); }
int ModalScript::pending() { return static_cast<int>(g_scripts.size()); }
void ModalScript::clear() { g_scripts.clear(); }

}  // namespace zarn::ui
