#include "runtime/dbf/value.h"

#include <cstdlib>

#include "runtime/dbf/decimal.h"

namespace runtime::dbf {

Value Value::currency(int64_t units) {
  Value v(Kind::kNumber);
  v.exact_ = Exact::kCurrency;
  v.units_ = units;
  v.number_ = currency_double(units);
  return v;
}

Value Value::decimal(std::string digits) {
  Value v(Kind::kNumber);
  v.exact_ = Exact::kDecimal;
  v.number_ = std::strtod(digits.c_str(), nullptr);
  v.text_ = std::move(digits);
  return v;
}

// Proleptic Gregorian calendar; the arithmetic of Fliegel and Van Flandern.
int32_t julian_day(int year, int month, int day) {
  int a = (14 - month) / 12;
  int y = year + 4800 - a;
  int m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

namespace {

// The arithmetic of Fliegel and Van Flandern, kept for days before Julian day 0 (no calendar
// date of a table; what it gives there is what it always gave).
void civil_date_far(int32_t julian, int& year, int& month, int& day) {
  int a = julian + 32044;
  int b = (4 * a + 3) / 146097;
  int c = a - 146097 * b / 4;
  int d = (4 * c + 3) / 1461;
  int e = c - 1461 * d / 4;
  int m = (5 * e + 2) / 153;
  day = e - (153 * m + 2) / 5 + 1;
  month = m + 3 - 12 * (m / 10);
  year = 100 * b + d - 4800 + m / 10;
}

}  // namespace

// Days are counted from 1 March of the year 0 (leap days then end a year), and century, year
// of the century, month and day follow by unsigned multiplications and shifts (Neri and
// Schneider, "Euclidean affine functions and their application to calendar algorithms",
// 2022): about half the time of the chain of signed divisions, which an append of a date
// pays for every record.
void civil_date(int32_t julian, int& year, int& month, int& day) {
  constexpr int32_t kMarchOfYear0 = 1721120;  // the Julian day of 1 March of the year 0
  constexpr uint32_t kEras = 12;              // 4800 years before it: Julian day 0 counts
  if (julian < 0 || julian > 200000000) {
    civil_date_far(julian, year, month, day);
    return;
  }
  const auto days = static_cast<uint32_t>(julian - kMarchOfYear0 + 146097 * int32_t{kEras});
  const uint32_t n1 = 4 * days + 3;
  const uint32_t century = n1 / 146097;
  const uint32_t n2 = n1 % 146097 / 4 * 4 + 3;
  const uint64_t p2 = uint64_t{2939745} * n2;
  const auto year_of_century = static_cast<uint32_t>(p2 >> 32);
  const uint32_t day_of_year = static_cast<uint32_t>(p2) / 2939745 / 4;  // from 1 March
  const uint32_t n3 = 2141 * day_of_year + 197913;
  const bool next_year = day_of_year >= 306;  // January and February
  year = static_cast<int>(100 * century + year_of_century + next_year) - static_cast<int>(400 * kEras);
  month = static_cast<int>((n3 >> 16) - (next_year ? 12 : 0));
  day = static_cast<int>((n3 & 0xFFFF) / 2141 + 1);
}

bool valid_civil_date(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int limit = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= limit;
}

}  // namespace runtime::dbf
