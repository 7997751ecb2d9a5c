// The program's one clipboard: the launch parameter line handed to a module when it starts, and
// what Ctrl+C and Ctrl+V carry between the fields and other programs.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zarn::core {

QString clipboard();
void set_clipboard(const QString& text);
// The same as shell texts, in code page 1250.
std::string clipboard_text();
void set_clipboard_text(std::string_view text);

}  // namespace zarn::core
