// F1 and F2 on a data-entry field: a simulated double or right click on the focused control,
// which opens the field's own pick list or menu.
#pragma once

#include <optional>

class QWidget;

namespace zarn::help {

// F1: double click, F2: right click on the focused control; with paging also PgUp and PgDn,
// which move the active form up or down by one row height (vyska_riad).
void f1_pomoc(bool paging = false);
// Without arguments a left click; double true a double click; false a right click after the
// second flag is stored in kluc_f5. Nothing on the form's OK and NE buttons.
void pohni(std::optional<bool> double_click = std::nullopt, std::optional<bool> f5 = std::nullopt);
// Gives the object the focus and clicks it.
void click_obj(QWidget* object);

}  // namespace zarn::help
