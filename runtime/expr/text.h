// Texts of the language: single-byte code page 1250.
#pragma once

#include <string>
#include <string_view>

namespace zarn::expr {

char upper_1250(char c);
char lower_1250(char c);
std::string upper_1250(std::string_view s);
std::string lower_1250(std::string_view s);

}  // namespace zarn::expr
