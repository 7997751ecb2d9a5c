// A text box typed through an xBase picture (picture.h). The shown text always has the mask's
// length; typing overwrites the editable positions and skips the others, a character a position
// refuses is not taken. Qt's own input mask is not used: it stores its literal characters and
// has no numbers in the xBase sense.
#pragma once

#include <QLineEdit>
#include <optional>
#include <string>

#include "runtime/expr/value.h"
#include "runtime/ui/picture.h"

namespace zarn::ui {

class MaskEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit MaskEdit(QWidget* parent = nullptr);

  // An empty mask takes any text up to the width.
  void set_mask(const std::string& mask);
  const std::string& mask() const { return picture_.mask(); }
  void set_width(int characters) { width_ = characters; }

  // The value as the bound source holds it: a number for a number mask of a numeric value, a
  // date for a date value, else the stored characters (1250).
  void set_value(const expr::Value& value);
  expr::Value value() const;
  // Typing into the first position of a filled field empties it first (first-keystroke replace).
  void set_first_key_replace(bool on) { first_key_replace_ = on; }
  bool first_key_replace() const { return first_key_replace_; }

 signals:
  // The user changed the text (typing, deleting); never for set_value.
  void edited();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  bool type_char(char c);
  void put(const std::string& shown, int cursor);
  std::string shown() const;

  Picture picture_{""};
  int width_ = 0;
  expr::Type type_ = expr::Type::kCharacter;
  bool first_key_replace_ = false;
};

// "01.03.2024" for a day; an empty date is blank.
std::string date_shown(int64_t julian_day);
// The day of a shown "dd.mm.yyyy" (a two-digit year "dd.mm.yy  " is read as 19yy, which the
// century correction of the forms moves on); 0 for a blank text, nothing for no date.
std::optional<int64_t> date_from_shown(std::string_view shown);

}  // namespace zarn::ui
