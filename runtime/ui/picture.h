// Input masks of the xBase picture language, one character per position of the shown text:
//
//   9  a digit (in a number also the sign)      X  any character
//   !  any character, turned to upper case      .  the decimal point of a number
//   ,  a thousands mark of a number, shown only when a digit stands to its left
//
// Every other character is shown where it stands and is not stored: "999-999" stores six digits.
// A number is shown right-aligned in the integer positions with the decimals of the mask.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zarn::ui {

class Picture {
 public:
  explicit Picture(std::string mask);

  const std::string& mask() const { return mask_; }
  int size() const { return static_cast<int>(mask_.size()); }
  bool editable(int pos) const;
  // The character as stored at the position, nothing when the position refuses it.
  std::optional<char> accept(int pos, char c) const;
  // The next editable position at or after pos (at or before it with back), -1 when none.
  int next_editable(int pos) const;
  int previous_editable(int pos) const;
  // The position of the decimal point, -1 without one.
  int point() const { return mask_.find('.') == std::string::npos ? -1 : static_cast<int>(mask_.find('.')); }

  // The shown text with every editable position blank.
  std::string blank() const;
  // Characters: the stored text put into the editable positions, and taken back out of them.
  std::string shown_text(std::string_view stored) const;
  std::string stored_text(std::string_view shown) const;
  // Numbers. number() is nothing for a shown text that reads as no number.
  std::string shown_number(double value) const;
  std::optional<double> number(std::string_view shown) const;

 private:
  std::string mask_;
};

}  // namespace zarn::ui
