// Modal forms: the stack of active forms and the one place where a modal
// form is run, so that tests can drive each one with real key presses.
#pragma once

#include <QDialog>
#include <exception>
#include <functional>

namespace zarn::ui {

// Runs the form modally and returns the code it was closed with. While it
// runs it is the active form; forms opened from it stack on top.
int run_modal(QDialog& form);

// The form on top of the stack, nullptr when none runs.
QWidget* active_form();
int active_form_depth();

// Unwinding across modal forms. An exception never passes through Qt's event loop: the code
// that Qt called (a slot, a key's command) catches it and hands it here with the number of forms
// that stay open. The forms above them are closed, and each run_modal whose loop returns because
// of it rethrows it to its caller, until the last form above those that stay has returned; from
// there it travels on as any exception. With no form to close, the event loop of the program
// (run_event_loop) is ended and rethrows it instead.
void unwind_forms(std::exception_ptr error, int keep);
bool unwinding();
// The program's own event loop; rethrows an unwinding that ended it.
int run_event_loop();

// Tests queue one script per modal form they expect. When a form opens the
// next script gets it, shown and active, and drives it (QTest::keyClick,
// mouseClick, grab). A script that leaves the form open makes run_modal
// return kLeftOpen instead of hanging the test.
class ModalScript {
 public:
  using Script = std::function<void(QDialog& form)>;
  static constexpr int kLeftOpen = -1000;
  static constexpr int kUnwound = -1001;  // closed by an unwinding

  static void push(Script script);
  static int pending();
  static void clear();
};

}  // namespace zarn::ui
