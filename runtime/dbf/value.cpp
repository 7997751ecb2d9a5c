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

void civil_date(int32_t julian, int& year, int& month, int& day) {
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

bool valid_civil_date(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int limit = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= limit;
}

}  // namespace runtime::dbf
