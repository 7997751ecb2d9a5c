#include "shell/util/dates.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "runtime/expr/value.h"
#include "shell/util/text.h"

namespace zarn {

namespace {

int64_t hundred_years_later(int64_t jd) {
  const expr::CivilDate d = expr::civil_from_julian(jd);
  // 29 February of a year whose century later is no leap year becomes 28 February.
  const int day = std::min(d.day, expr::days_in_month(d.year + 100, d.month));
  return expr::julian_day(d.year + 100, d.month, day);
}

}  // namespace

std::string dni_tyzd(int64_t julian_day) {
  static const std::array<std::string, 7> names = {
      t1250("Nedeľa"), t1250("Pondelok"), t1250("Utorok"), t1250("Streda"),
      t1250("Štvrtok"), t1250("Piatok"),  t1250("Sobota")};
  // Julian day 0 was a Monday.
  return names[static_cast<std::size_t>(((julian_day + 1) % 7 + 7) % 7)];
}

int64_t r_20(int64_t today, int first_year) {
  return expr::civil_from_julian(today).year < first_year ? hundred_years_later(today) : today;
}

bool r_20_correct(int64_t& date, int first_year) {
  if (date != 0) date = r_20(date, first_year);
  return true;
}

int64_t feb29_2000() { return expr::julian_day(2000, 2, 29); }

std::string date_text_long(int64_t julian_day) {
  const expr::CivilDate d = expr::civil_from_julian(julian_day);
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
  return text;
}

}  // namespace zarn
