// Command texts held by forms and publics (init_prik, _zac_activate, a form's comment, my_timer):
// a call of a registered procedure or an assignment, nothing else, run as a guarded statement.
#pragma once

#include <string>
#include <string_view>

namespace zarn::forms {

// Runs the text in the run's context; an empty text does nothing.
void run_form_command(const std::string& text);
// Runs the character variable `name` when it exists, then releases it when `once`.
void run_command_variable(std::string_view name, bool once);

}  // namespace zarn::forms
