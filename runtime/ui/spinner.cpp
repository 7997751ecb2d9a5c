#include "runtime/ui/spinner.h"

#include <QLineEdit>

namespace zarn::ui {

Spinner::Spinner(QWidget* parent) : QSpinBox(parent) {
  setRange(0, 99);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit edited(); });
}

void Spinner::set_range(int low, int high, Ends ends) {
  low_ = low;
  high_ = high;
  ends_ = ends;
  setMinimum(std::min(minimum(), low));
  setMaximum(std::max(maximum(), high));
}

void Spinner::set_digits(int digits) {
  int top = 1;
  for (int i = 0; i < digits; ++i) top *= 10;
  setRange(0, top - 1);
  setMinimum(std::min(0, low_));
  setMaximum(std::max(top - 1, high_));
}

void Spinner::stepBy(int steps) {
  int v = value() + steps;
  if (v > high_) v = ends_ == Ends::kWrap ? low_ + (v - high_ - 1) : high_;
  if (v < low_) v = ends_ == Ends::kWrap ? high_ - (low_ - v - 1) : low_;
  setValue(v);
  selectAll();
  emit edited();
}

}  // namespace zarn::ui
