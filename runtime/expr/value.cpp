#include "runtime/expr/value.h"

#include "runtime/dbf/value.h"

namespace zarn::expr {

bool identical(const Value& a, const Value& b) {
  if (a.type != b.type || a.null != b.null) return false;
  if (a.null) return true;
  switch (a.type) {
    case Type::kCharacter: return a.text == b.text;
    case Type::kNumeric:
      return a.currency && b.currency ? a.units == b.units : a.currency == b.currency && a.number == b.number;
    case Type::kLogical: return a.logical == b.logical;
    case Type::kDate:
    case Type::kDateTime: return a.stamp == b.stamp;
  }
  return false;
}

// The calendar is the table engine's, so that dates of fields and of expressions agree.
bool valid_civil(int year, int month, int day) { return runtime::dbf::valid_civil_date(year, month, day); }

int64_t julian_day(int year, int month, int day) { return runtime::dbf::julian_day(year, month, day); }

CivilDate civil_from_julian(int64_t jd) {
  CivilDate r;
  runtime::dbf::civil_date(static_cast<int32_t>(jd), r.year, r.month, r.day);
  return r;
}

int days_in_month(int year, int month) {
  int d = 31;
  while (d > 28 && !valid_civil(year, month, d)) --d;
  return d;
}

}  // namespace zarn::expr
