// A filter condition written with a decimal comma ("suma=12,5") is read again with a decimal
// point before an index is built on it.
#pragma once

#include <string>
#include <string_view>

namespace zarn::filters {

// When the condition holds "," and "=", its first "," comes after its first "=", and the first
// character after that "=" (blanks passed over) is a digit, each comma inside a number that
// directly follows a comparison operator (=12,5  >= 0,5  <-1,25) becomes a point. Commas between
// a function's arguments (SUBSTR(kod,1,2)) and inside quoted texts stay. Otherwise the condition
// is given back as it is.
std::string decimal_comma(std::string_view condition);

}  // namespace zarn::filters
