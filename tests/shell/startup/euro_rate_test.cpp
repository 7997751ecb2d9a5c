// The euro rate of a company as one table of cases: the defaults by date, a fixed rate, the
// central bank's rate of today, of an earlier day, none at all, and rates quoted for zero units.
#include <gtest/gtest.h>

#include "runtime/expr/value.h"
#include "shell/startup/sequence/euro_rate.h"

namespace {

using namespace zarn::startup;
using zarn::expr::julian_day;

const int64_t kToday = julian_day(2026, 3, 10);
const int64_t kYesterday = kToday - 1;
const int64_t kChangeover = julian_day(2009, 1, 1);

EuroSetting bank(const char* currency = "USD") { return {true, 2, 0, currency, 2}; }
DayRate rate(int64_t day, const char* currency, double units, double middle) { return {day, currency, units, middle}; }

TEST(EuroRate, CasesAsOneTable) {
  struct Case {
    const char* what;
    int64_t today;
    std::optional<EuroSetting> setting;
    std::optional<std::vector<DayRate>> rates;
    EuroRate expected;
    RateNotice notice;
  } cases[] = {
      {"no setting in the dual period", julian_day(2010, 3, 15), std::nullopt, std::nullopt,
       {1, 30.1260, kChangeover, "EUR", 2}, RateNotice::kNone},
      {"no setting on its first day", julian_day(2008, 8, 1), std::nullopt, std::nullopt,
       {1, 30.1260, kChangeover, "EUR", 2}, RateNotice::kNone},
      {"no setting after it", julian_day(2010, 5, 1), std::nullopt, std::nullopt,
       {0, 30.1260, kChangeover, "EUR", 2}, RateNotice::kNone},
      {"no setting before it", julian_day(2008, 7, 31), std::nullopt, std::nullopt,
       {0, 30.1260, kChangeover, "EUR", 2}, RateNotice::kNone},
      {"fixed rate", kToday, EuroSetting{true, 1, 30.126, "EUR", 2}, std::nullopt,
       {1, 30.126, kChangeover, "EUR", 2}, RateNotice::kNone},
      {"no conversion", kToday, EuroSetting{false, 1, 30.126, "EUR", 2}, std::nullopt,
       {0, 1, kChangeover, "EUR", 2}, RateNotice::kNone},
      {"fixed rate of zero", kToday, EuroSetting{true, 1, 0, "EUR", -1}, std::nullopt,
       {1, 1, kChangeover, "EUR", 0}, RateNotice::kNone},
      {"today's rate", kToday, bank(),
       std::vector<DayRate>{rate(kYesterday, "USD", 1, 1.04), rate(kToday, "USD", 100, 105)},
       {2, 1.05, kToday, "USD", 2}, RateNotice::kNone},
      {"yesterday's rate", kToday, bank(),
       std::vector<DayRate>{rate(kYesterday - 5, "USD", 1, 1.01), rate(kYesterday, "USD", 1, 1.04),
                            rate(kToday, "CZK", 1, 25.1), rate(kToday + 1, "USD", 1, 9)},
       {4, 1.04, kYesterday, "USD", 2}, RateNotice::kEarlierDay},
      {"no rate this year", kToday, bank(), std::vector<DayRate>{rate(kYesterday, "CZK", 1, 25.1)},
       {5, 1, kChangeover, "USD", 2}, RateNotice::kNoRate},
      {"no rate list", kToday, bank(), std::nullopt, {5, 1, kChangeover, "USD", 2}, RateNotice::kNoRate},
      {"today's rate for zero units", kToday, bank(),
       std::vector<DayRate>{rate(kYesterday, "USD", 1, 1.04), rate(kToday, "USD", 0, 105)},
       {4, 1.04, kYesterday, "USD", 2}, RateNotice::kEarlierDay},
      {"only zero units", kToday, bank(), std::vector<DayRate>{rate(kToday, "USD", 0, 105), rate(kYesterday, "USD", 0, 1)},
       {5, 1, kChangeover, "USD", 2}, RateNotice::kNoRate},
  };
  for (const Case& c : cases) {
    const EuroResult r = euro_rate(c.today, c.setting, c.rates);
    EXPECT_EQ(r.rate.type, c.expected.type) << c.what;
    EXPECT_NEAR(r.rate.rate, c.expected.rate, 1e-9) << c.what;
    EXPECT_EQ(r.rate.date, c.expected.date) << c.what;
    EXPECT_EQ(r.rate.currency, c.expected.currency) << c.what;
    EXPECT_EQ(r.rate.decimals, c.expected.decimals) << c.what;
    EXPECT_EQ(r.notice, c.notice) << c.what;
  }
}

TEST(WindowPosition, FirstLineKeys) {
  const WindowPosition p = parse_window_position("L: 10 T:-5 W:800 H: 600");
  EXPECT_EQ(p.left, 10);
  EXPECT_EQ(p.top, -5);
  EXPECT_EQ(p.width, 800);
  EXPECT_EQ(p.height, 600);
  EXPECT_FALSE(parse_window_position("W:x").width);
}

}  // namespace
