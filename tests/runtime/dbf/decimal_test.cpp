// Numbers kept as decimal digits: what a field of 20 digits or a currency amount holds must
// come back digit for digit, where a double would round at the 16th.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "runtime/dbf/decimal.h"

using runtime::dbf::decimal_json;
using runtime::dbf::decimal_units;
using runtime::dbf::format_decimal;
using runtime::dbf::parse_decimal;
using runtime::dbf::units_text;

namespace {

std::string formatted(const char* text, int width, int decimals) {
  auto d = parse_decimal(text);
  if (!d) return "<not a number>";
  std::string out(static_cast<size_t>(width), '#');
  return format_decimal(*d, width, decimals, out.data()) ? out : "<overflow>";
}

TEST(Decimal, FieldDigitsAreWrittenExactlyAndRoundedHalfAwayFromZero) {
  struct Case {
    const char* text;
    int width, decimals;
    const char* stored;
  } cases[] = {
      {"100000000000000001", 20, 0, "  100000000000000001"},
      {"123456789012345.67", 18, 2, "123456789012345.67"},
      {"1234567890123456", 20, 0, "    1234567890123456"},
      {"-1.5", 7, 2, "  -1.50"},
      {"2.675", 6, 2, "  2.68"},
      {"-2.665", 6, 2, " -2.67"},
      {"-0.004", 6, 2, "  0.00"},
      {"99.995", 6, 2, "100.00"},
      {"99.995", 5, 2, "<overflow>"},
      {"1.5e3", 8, 1, "  1500.0"},
      {"+.5", 4, 1, " 0.5"},
      {"  7  ", 3, 0, "  7"},
      {"1e401", 20, 0, "<not a number>"},
      {"1.2.3", 5, 0, "<not a number>"},
      {"12abc", 5, 0, "<not a number>"},
      {"-", 5, 0, "<not a number>"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatted(c.text, c.width, c.decimals), c.stored) << c.text;
}

TEST(Decimal, CurrencyUnitsCoverTheWholeInt64) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min(), kMax = std::numeric_limits<int64_t>::max();
  struct Case {
    const char* text;
    std::optional<int64_t> units;
  } cases[] = {
      {"-922337203685.4775", -9223372036854775},
      {"922337203685477.5807", kMax},
      {"-922337203685477.5808", kMin},
      {"922337203685477.5808", std::nullopt},
      {"-922337203685477.58085", std::nullopt},
      {"0.00005", 1},
      {"-0.00005", -1},
      {"0.00004", 0},
      {"12", 120000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decimal_units(*parse_decimal(c.text), 4), c.units) << c.text;
    if (c.units) {
      EXPECT_EQ(decimal_units(*parse_decimal(units_text(*c.units, 4)), 4), c.units);
    }
  }
  EXPECT_EQ(units_text(kMin, 4), "-922337203685477.5808");
  EXPECT_EQ(units_text(kMax, 4), "922337203685477.5807");
  EXPECT_EQ(units_text(-5, 4), "-0.0005");
  EXPECT_EQ(units_text(0, 4), "0.0000");
}

TEST(Decimal, JsonKeepsTheStoredPlacesInJsonSyntax) {
  struct Case {
    const char* stored;
    const char* json;
  } cases[] = {{"  -1.50", "-1.50"}, {"   .5", "0.5"}, {"  007", "7"}, {" -0.00", "0.00"},
               {"+12.", "12"}, {"1.5E+03", "1500"}, {"100000000000000001", "100000000000000001"}};
  for (const Case& c : cases) EXPECT_EQ(decimal_json(*parse_decimal(c.stored)), c.json) << c.stored;
}

}  // namespace
