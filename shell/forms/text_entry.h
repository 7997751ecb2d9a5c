// The text entry classes: textear and its kinds textearx (first-keystroke replace) and t_datum
// (dates), and the memo box editmemo.
#pragma once

#include <QPlainTextEdit>
#include <string>

#include "runtime/ui/bound_control.h"
#include "runtime/ui/mask_edit.h"

namespace zarn::forms {

// Black on white, light yellow when disabled, white on blue with the focus; Arial 10. The whole
// text is selected on entry when the mask begins with "9" and is not the date mask; double,
// right and middle click give the note that they do nothing here.
class Textear : public ui::MaskEdit {
  Q_OBJECT
 public:
  explicit Textear(QWidget* parent = nullptr, const std::string& mask = {});
  ui::BoundControl& control() { return *control_; }
  void set_input_mask(const std::string& mask);

 protected:
  ui::BoundControl* control_;
};

// Typing into a filled character field from its start replaces the old content.
class Textearx : public Textear {
  Q_OBJECT
 public:
  explicit Textearx(QWidget* parent = nullptr, const std::string& mask = {});
};

// A date, mask "99.99.9999". A date typed with a two-digit year is corrected by the century
// rule when the field is left; the space bar selects the year.
class TDatum : public Textear {
  Q_OBJECT
 public:
  explicit TDatum(QWidget* parent = nullptr);
};

// A memo: vertical scroll bar, Tab leaves the box, Enter types a line break.
class Editmemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit Editmemo(QWidget* parent = nullptr);
  ui::BoundControl& control() { return *control_; }

 private:
  ui::BoundControl* control_;
};

}  // namespace zarn::forms
