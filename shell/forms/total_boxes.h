// Total boxes: read-only number boxes above a grid, always disabled, that show their value again
// whenever the program changes it.
#pragma once

#include "runtime/ui/bound_control.h"
#include "runtime/ui/mask_edit.h"

namespace zarn::forms {

class TotalBox : public ui::MaskEdit {
  Q_OBJECT
 public:
  TotalBox(const QColor& disabled_background, QWidget* parent);
  ui::BoundControl& control() { return *control_; }
  void set_total(double value);

 private:
  ui::BoundControl* control_;
};

// Totals of all records: grey.
class Textinvt : public TotalBox {
  Q_OBJECT
 public:
  explicit Textinvt(QWidget* parent = nullptr);
};
// Totals of the marked records: green.
class Textinvti : public TotalBox {
  Q_OBJECT
 public:
  explicit Textinvti(QWidget* parent = nullptr);
};
class Textinvtp : public TotalBox {
  Q_OBJECT
 public:
  explicit Textinvtp(QWidget* parent = nullptr);
};

}  // namespace zarn::forms
