#include "runtime/ui/forms.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <optional>
#include <vector>

#include "runtime/ui/transcript.h"

namespace zarn::ui {
namespace {

std::vector<QPointer<QWidget>> g_stack;
std::deque<ModalScript::Script> g_scripts;

struct Unwinding {
  std::exception_ptr error;
  int keep = 0;
};
std::optional<Unwinding> g_unwinding;
bool g_event_loop = false;

void close_forms_above(int keep) {
  for (int i = static_cast<int>(g_stack.size()) - 1; i >= keep && i >= 0; --i)
    if (auto* dialog = qobject_cast<QDialog*>(g_stack[static_cast<std::size_t>(i)].data()); dialog && dialog->isVisible())
      dialog->done(ModalScript::kUnwound);
}

// After a form's loop returned: an unwinding goes on to the form's caller.
void carry_unwinding() {
  if (!g_unwinding || active_form_depth() < g_unwinding->keep) return;
  const std::exception_ptr error = g_unwinding->error;
  if (active_form_depth() == g_unwinding->keep) g_unwinding.reset();
  std::rethrow_exception(error);
}

// A form activates inside its show(), before Qt counts it as modal: a tool window that it owns and
// shows there (the browse toolbar) is judged against the modal forms below it and blocked. When
// the form then becomes modal Qt judges again only the windows it had not blocked, so that one
// would take no mouse click until some other modal form closed. Naming the owner again has each
// such window judged against the form that owns it.
void unblock_owned_windows(QDialog& form) {
  QWindow* owner = form.windowHandle();
  if (!owner) return;
  for (QWindow* window : QGuiApplication::topLevelWindows())
    if (window != owner && window->isVisible() && window->transientParent() == owner) window->setTransientParent(owner);
}

}  // namespace

int run_modal(QDialog& form) {
  g_stack.emplace_back(&form);
  // The script is the form's from the start, so that a form opened while this one activates
  // takes the next one.
  std::optional<ModalScript::Script> script;
  if (!g_scripts.empty()) {
    script = std::move(g_scripts.front());
    g_scripts.pop_front();
  }
  // The form activates while it is shown: its keys are bound there, and its pauses and the
  // clearing of the type-ahead buffer run the event loop. Only after that is it ready for a
  // user, or a script; and a form that closed itself meanwhile has no loop to wait in.
  if (!form.isModal()) form.setModal(true);
  form.setResult(0);
  form.show();
  int code = form.result();
  if (form.isVisible()) {
    unblock_owned_windows(form);
    transcript_form(form);
    if (script) {
      QTimer::singleShot(0, &form, [&form, script = std::move(*script)] {
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        script(form);
        if (form.isVisible()) form.done(ModalScript::kLeftOpen);
      });
    }
    code = form.exec();
  }
  std::erase_if(g_stack, [&](const QPointer<QWidget>& w) { return w == &form || w.isNull(); });
  carry_unwinding();
  return code;
}

void unwind_forms(std::exception_ptr error, int keep) {
  // A form's caller that meets the unwinding again hands it on; the first target holds.
  if (!g_unwinding) g_unwinding = Unwinding{std::move(error), keep};
  if (active_form_depth() > g_unwinding->keep) return close_forms_above(g_unwinding->keep);
  if (g_event_loop) QCoreApplication::exit(ModalScript::kUnwound);
}

bool unwinding() { return g_unwinding.has_value(); }

int run_event_loop() {
  g_event_loop = true;
  const int code = QApplication::exec();
  g_event_loop = false;
  if (g_unwinding) {
    const std::exception_ptr error = g_unwinding->error;
    g_unwinding.reset();
    std::rethrow_exception(error);
  }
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
