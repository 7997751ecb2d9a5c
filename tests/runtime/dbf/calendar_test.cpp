// Julian day numbers and calendar dates: every day of the years 1 to 9999 counted one by one
// with the month lengths and the leap rule, against both conversions.
#include <gtest/gtest.h>

#include "runtime/dbf/value.h"

using runtime::dbf::civil_date;
using runtime::dbf::julian_day;

namespace {

struct Day {
  int year, month, day;
};

Day next(Day d) {
  static const int kLength[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  if (d.day < kLength[d.month - 1] + (d.month == 2 && leap)) return {d.year, d.month, d.day + 1};
  if (d.month < 12) return {d.year, d.month + 1, 1};
  return {d.year + 1, 1, 1};
}

TEST(Calendar, EveryDayOfTheYearsOneToNineThousandNineHundredNinetyNine) {
  Day d{1, 1, 1};
  int32_t julian = 1721426;  // 1 January of the year 1
  for (; d.year <= 9999; d = next(d), ++julian) {
    int y = 0, m = 0, day = 0;
    civil_date(julian, y, m, day);
    ASSERT_TRUE(y == d.year && m == d.month && day == d.day)
        << julian << " gave " << y << "-" << m << "-" << day << ", not " << d.year << "-" << d.month << "-" << d.day;
    ASSERT_EQ(julian_day(d.year, d.month, d.day), julian);
  }
  EXPECT_EQ(julian, 5373485);  // the day after 31 December 9999
}

TEST(Calendar, KnownDaysAndTheEdgesOfTheRange) {
  const struct {
    int32_t julian;
    Day day;
  } cases[] = {
      {2440588, {1970, 1, 1}},  {2451545, {2000, 1, 1}}, {2451604, {2000, 2, 29}},
      {2415079, {1900, 2, 28}}, {2415080, {1900, 3, 1}}, {0, {-4713, 11, 24}},
      {1, {-4713, 11, 25}},
  };
  for (const auto& c : cases) {
    int y = 0, m = 0, d = 0;
    civil_date(c.julian, y, m, d);
    EXPECT_EQ(y, c.day.year) << c.julian;
    EXPECT_EQ(m, c.day.month) << c.julian;
    EXPECT_EQ(d, c.day.day) << c.julian;
  }
}

}  // namespace
