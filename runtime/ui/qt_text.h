// The one crossing between the shell's 1250 texts and Qt's strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zarn::ui {

QString qs(std::string_view cp1250);
// Characters the code page lacks become "?" (what the platform did when a
// typed character had no code in the table's code page).
std::string to1250(const QString& text);

}  // namespace zarn::ui
