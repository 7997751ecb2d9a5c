// The files of help: a module's topic table, the list of handbooks, the handbooks themselves and
// the first-aid text. Module stands for the module code ("DM", or "HELP" for the main window).
#pragma once

#include <optional>
#include <string>

namespace zarn::help {

std::string topic_table_path(const std::string& module);  // pathik6 + module + "_prirp.dbo"
std::string handbook_path(const std::string& module);     // pathik18 + module + "_prir.pdf"
std::string old_help_path(const std::string& module);     // pathik7 + "zarn" + module + ".hlp"
std::string first_aid_path();                             // pathik7 + "zarnhelp.txt"
inline constexpr const char* kHandbookList = "help_prirp.dbo";

bool file_exists(const std::string& shell_path);
// The handbook page of a topic in the module's topic table: 0 when the table cannot be read or
// the topic is not in it.
int topic_page(const std::string& module, int topic);

}  // namespace zarn::help
