// Numbers as decimal digits, for the values that must not pass through a double: currency
// amounts (64-bit counts of 1/10000) and the digits of N and F fields as tools read and write
// them. A double holds 15 to 17 significant digits; these fields hold up to 20.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runtime::dbf {

// A number as written: sign, significant digits without leading zeros ("" for zero), and the
// count of them that stand after the decimal point (negative: zeros to append).
struct Decimal {
  bool negative = false;
  std::string digits;
  int scale = 0;
};

// Reads "-12.50", "7", "1.5e3", "+.5" (blanks around are ignored); nullopt for anything else.
std::optional<Decimal> parse_decimal(std::string_view text);

// Right-aligned in width bytes with exactly `decimals` places, rounded half away from zero;
// false when it does not fit (nothing written then).
bool format_decimal(const Decimal& d, int width, int decimals, char* out);

// The number rounded half away from zero to `places` places, as a count of 10^-places units;
// nullopt when that count lies outside int64.
std::optional<int64_t> decimal_units(const Decimal& d, int places);

// Units of 1/10000 (a currency amount) as a double: whole units and the fraction apart, as
// converting the whole count first would round it before the division.
inline double currency_double(int64_t units) {
  return static_cast<double>(units / 10000) + static_cast<double>(units % 10000) / 10000.0;
}

// A count of 10^-places units as text: "-922337203685.4775", "0.0000".
std::string units_text(int64_t units, int places);

// The shortest JSON number with the same digits as d and no fewer places: "-0.5", "12", "1.50".
std::string decimal_json(const Decimal& d);

}  // namespace runtime::dbf
