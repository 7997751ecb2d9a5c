// The calculators of the standard keys. F10 opens the calculator over the current form with
// its key legend; F10 again carries the result into the numeric variable being edited, Esc
// closes it without a result. The key map in force before it opened is back after it closed.
#pragma once

#include <QFrame>
#include <optional>

#include "shell/dialogs/calc_engine.h"

class QLabel;

namespace zarn::dialogs {

// The calculator on the screen: a display and a pad of buttons over a CalcEngine. Typed keys
// and clicks go to the engine the same way.
class CalcPad : public QFrame {
  Q_OBJECT

 public:
  explicit CalcPad(QWidget* parent = nullptr);

  CalcEngine& engine() { return engine_; }
  void load(double value);
  QString display_text() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void press(char key);
  void refresh();

  CalcEngine engine_;
  QLabel* display_ = nullptr;
  QLabel* memory_ = nullptr;
};

// mode above 0 opens the calculator for the variable being edited (its value loaded when it is
// numeric); -1 closes it and stores the result into that variable when it is numeric; 0 closes
// it without a result.
void calc(int mode);

// The simple calculator: opens for the focused control (its name in _saan_, its variable's value
// loaded when numeric) with F10 bound to presun.
void calc_simple();
// Closes the simple calculator; with true the focus goes back to the control and, when its
// variable is numeric and the control enabled, the result goes into the variable. F10 opens the
// simple calculator again afterwards.
void presun(std::optional<bool> transfer = std::nullopt);

// The open calculator and its legend, for tests and screenshots; nullptr when none is open.
CalcPad* open_calculator();
QWidget* calculator_legend();

}  // namespace zarn::dialogs
