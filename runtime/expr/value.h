// A value of the expression language and the calendar arithmetic the language needs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dbf/decimal.h"

namespace zarn::expr {

// The letters are the ones TYPE() and the table engine use for the same types.
enum class Type : char {
  kCharacter = 'C',
  kNumeric = 'N',
  kDate = 'D',
  kDateTime = 'T',
  kLogical = 'L',
};

// One value. Dates are Julian day numbers (0 is the empty date), date-times milliseconds since
// the start of Julian day 0 (0 is empty); both are the forms DBF fields store. A null keeps the
// type of the field it came from, so that TYPE() still answers with the field's letter.
struct Value {
  Type type = Type::kLogical;
  bool null = false;
  bool logical = false;
  // Decimal places a number is shown with where no picture says (a field's N(12,2) gives 2);
  // -1: as many as the value needs.
  int8_t decimals = -1;
  // A currency amount (a Y field's value) is exact: `units` of 1/10000, with `number` its
  // nearest double. Sums, differences, negation and comparisons stay exact while every operand
  // is exact; any other operation works on `number` and gives a plain number.
  bool currency = false;
  int64_t units = 0;
  double number = 0;
  int64_t stamp = 0;
  std::string text;

  static Value character(std::string s) {
    Value v;
    v.type = Type::kCharacter;
    v.text = std::move(s);
    return v;
  }
  static Value numeric(double n, int decimals = -1) {
    Value v;
    v.type = Type::kNumeric;
    v.number = n;
    v.decimals = static_cast<int8_t>(decimals);
    return v;
  }
  static Value money(int64_t units) {
    Value v;
    v.set_currency(units);
    return v;
  }
  static Value boolean(bool b) {
    Value v;
    v.logical = b;
    return v;
  }
  static Value date(int64_t julian_day) {
    Value v;
    v.type = Type::kDate;
    v.stamp = julian_day;
    return v;
  }
  static Value datetime(int64_t ms) {
    Value v;
    v.type = Type::kDateTime;
    v.stamp = ms;
    return v;
  }
  static Value null_of(Type t) {
    Value v;
    v.type = t;
    v.null = true;
    return v;
  }

  // Assignments that reuse the text's buffer: the evaluator writes into kept registers.
  void set_number(double n, int places = -1) {
    type = Type::kNumeric;
    null = false;
    currency = false;
    number = n;
    decimals = static_cast<int8_t>(places);
  }
  void set_currency(int64_t u) {
    type = Type::kNumeric;
    null = false;
    currency = true;
    units = u;
    number = runtime::dbf::currency_double(u);
    decimals = 4;
  }
  void set_logical(bool b) {
    type = Type::kLogical;
    null = false;
    currency = false;
    logical = b;
  }
  void set_text(std::string_view s) {
    type = Type::kCharacter;
    null = false;
    currency = false;
    text.assign(s.data(), s.size());
  }
  void set_date(int64_t jd) {
    type = Type::kDate;
    null = false;
    currency = false;
    stamp = jd;
  }
  void set_datetime(int64_t ms) {
    type = Type::kDateTime;
    null = false;
    currency = false;
    stamp = ms;
  }
  void set_null(Type t) {
    type = t;
    null = true;
    currency = false;
  }
};

// Same type and same contents, texts byte for byte (tests and caches; not the language's `=`).
bool identical(const Value& a, const Value& b);

constexpr int64_t kMsPerDay = 86'400'000;

struct CivilDate {
  int year = 0, month = 0, day = 0;
};

bool valid_civil(int year, int month, int day);
int64_t julian_day(int year, int month, int day);  // proleptic Gregorian
CivilDate civil_from_julian(int64_t jd);
int days_in_month(int year, int month);

}  // namespace zarn::expr
