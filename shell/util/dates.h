// Date helpers of the standard keys: the weekday name, the century correction of dates typed
// with two-digit years. Dates are Julian day numbers as the expression language holds them.
#pragma once

#include <cstdint>
#include <string>

namespace zarn {

// "Nedeľa" .. "Sobota" (code page 1250) for Sunday to Saturday.
std::string dni_tyzd(int64_t julian_day);

// Today, 100 years later when its year lies below the first year of the two-digit-year window
// (zarn(9)): a clock that shows 1925 means 2025.
int64_t r_20(int64_t today, int first_year);
// The same correction of a date variable; an empty date (0) stays empty. Returns true.
bool r_20_correct(int64_t& date, int first_year);

// 29 February 2000, the date Ctrl+F puts into a date field.
int64_t feb29_2000();

// "01.03.2024": day, month and four-digit year.
std::string date_text_long(int64_t julian_day);

}  // namespace zarn
