// Modal forms: the stack of active forms and the one place where a modal
// form is run, so that tests can drive each one with real key presses.
#pragma once

#include <QDialog>
#include <functional>

namespace zarn::ui {

// Runs the form modally and returns the code it was closed with. While it
// runs it is the active form; forms opened from it stack on top.
int run_modal(QDialog& form);

// The form on top of the stack, nullptr when none runs.
QWidget* active_form();
int active_form_depth();

// Tests queue one script per modal form they expect. When a form opens the
// next script gets it, shown and active, and drives it (QTest::keyClick,
// mouseClick, grab). A script that leaves the form open makes run_modal
// return kLeftOpen instead of hanging the test.
class ModalScript {
 public:
  using Script = std::function<void(QDialog& form)>;
  static constexpr int kLeftOpen = -1000;

  static void push(Script script);
  static int pending();
  static void clear();
};

}  // namespace zarn::ui
