// The yes/no field: a logical variable or field edited as the letter "A" (yes) or "N" (no). The
// answer lives in a public character variable named after the bound name ("b_text_" for a.b,
// "ucet1_2_text_" for m.ucet(1,2)); the control keeps the bound name in its comment.
#pragma once

#include <string>
#include <string_view>

#include "shell/forms/text_entry.h"

namespace zarn::forms {

// The answer variable's name as derived from a bound name.
std::string text_check_name(std::string_view bound);

class TextCheck : public Textear {
  Q_OBJECT
 public:
  // bound: the logical variable or field; top: its top position as text (empty: unchanged);
  // initial: ".T." for yes, anything else no; without it the bound value.
  TextCheck(QWidget* parent, const std::string& bound, const std::string& top = {},
            const std::optional<std::string>& initial = std::nullopt);
  ~TextCheck() override;

  // The public variable this control answers in: the derived name, or, when a live control
  // already answers there, a name made distinct from it.
  const std::string& answer_name() const { return answer_; }
  // Flips the answer between "A" and "N".
  void flip();

 private:
  std::string answer_;
};

}  // namespace zarn::forms
