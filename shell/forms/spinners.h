// The spinner classes: textspn, the month spinner mesiac (wraps 12 -> 1 and 1 -> 12) and the
// year spinner rok_m (clamped to 1900 .. 2100).
#pragma once

#include "runtime/ui/bound_control.h"
#include "runtime/ui/spinner.h"

namespace zarn::forms {

class Textspn : public ui::Spinner {
  Q_OBJECT
 public:
  explicit Textspn(QWidget* parent = nullptr);
  ui::BoundControl& control() { return *control_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  ui::BoundControl* control_;
};

class Mesiac : public Textspn {
  Q_OBJECT
 public:
  explicit Mesiac(QWidget* parent = nullptr);

 private:
  int remembered_ = 1;
};

class RokM : public Textspn {
  Q_OBJECT
 public:
  explicit RokM(QWidget* parent = nullptr);
};

}  // namespace zarn::forms
