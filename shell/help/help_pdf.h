// Context help: nastav selects the help of a module, help_pdf shows the handbook page of a
// topic. The publics prir_name (the module whose help is active), sethelp (-1 none, 0 an old
// help file, 1 the PDF handbook, 2 the handbook after the topic's number) and kluc_f5 live in
// the session's variables.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace zarn::help {

void nastav(const std::string& module, bool quiet);
void help_pdf(std::optional<int> topic = std::nullopt);
// The topic of the focused control, else of its form; over a message box, that of the form
// below it.
int current_topic();

// The procedures of this library by name, help_pdf among them.
void register_help_procedures();

}  // namespace zarn::help
