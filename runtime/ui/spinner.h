// A spinner over a range of whole numbers. Stepping past an end wraps to the other end or stays
// at the end (clamps); typing may give any number the mask's digits hold, which the owner
// checks when the focus leaves (`out_of_range`).
#pragma once

#include <QSpinBox>

namespace zarn::ui {

class Spinner : public QSpinBox {
  Q_OBJECT

 public:
  enum class Ends { kWrap, kClamp };

  explicit Spinner(QWidget* parent = nullptr);

  // The range stepping moves in, and the digits that may be typed.
  void set_range(int low, int high, Ends ends);
  void set_digits(int digits);
  int low() const { return low_; }
  int high() const { return high_; }
  Ends ends() const { return ends_; }
  bool in_range() const { return value() >= low_ && value() <= high_; }

  void stepBy(int steps) override;

 signals:
  // The user changed the value (a step or typing); never for setValue by program.
  void edited();

 private:
  int low_ = 0, high_ = 99;
  Ends ends_ = Ends::kClamp;
  bool stepping_ = false;
};

}  // namespace zarn::ui
