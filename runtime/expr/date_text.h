// Dates and date-times as texts: literals, DTOC/CTOD under the settings, DTOS, TTOC.
#pragma once

#include <string>
#include <string_view>

#include "runtime/expr/settings.h"
#include "runtime/expr/value.h"

namespace zarn::expr {

// {^2024-03-01}, {^2024-03-01 10:20[:30] [AM|PM]}, {01.03.2024} (day.month.year under the
// settings), {} and {  .  .  } (empty). False when the text is no valid date.
bool parse_date_literal(std::string_view body, const Settings& s, Value& out);

// A two-digit year under the window.
int full_year(int two_digit, const Settings& s);

// day.month.year with the settings' mark and year digits; the empty date as blanks and marks.
std::string date_to_text(int64_t jd, const Settings& s);
// Reads day.month.year (any non-digit separates); 0 (the empty date) when invalid.
int64_t text_to_date(std::string_view text, const Settings& s);
std::string date_to_key(int64_t jd);  // YYYYMMDD, 8 blanks for the empty date
// Styles of TTOC: 0 settings form with time, 1 YYYYMMDDhhmmss, 2 the time alone.
std::string datetime_to_text(int64_t ms, const Settings& s, int style = 0);
std::string time_text(int64_t ms_of_day);  // hh:mm:ss

}  // namespace zarn::expr
