#include "runtime/dbf/decimal.h"

#include <algorithm>
#include <cstring>

namespace runtime::dbf {

namespace {

// Far beyond any field (20 digits) and any int64, small enough to keep the texts short.
constexpr int kMaxExponent = 400;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digits of d rounded half away from zero to `places` places, as the digit string of a
// count of 10^-places units (no leading zeros; "" for zero).
std::string rounded_digits(const Decimal& d, int places) {
  std::string units = d.digits;
  int shift = places - d.scale;  // > 0: zeros to append; < 0: digits to drop
  if (shift >= 0) {
    if (!units.empty()) units.append(static_cast<size_t>(shift), '0');
    return units;
  }
  size_t drop = static_cast<size_t>(-shift);
  if (drop > units.size()) return "";
  bool up = units[units.size() - drop] >= '5';
  units.resize(units.size() - drop);
  if (up) {
    size_t i = units.size();
    while (i > 0 && units[i - 1] == '9') units[--i] = '0';
    if (i == 0) units.insert(units.begin(), '1');
    else ++units[i - 1];
  }
  size_t first = units.find_first_not_of('0');
  return first == std::string::npos ? "" : units.substr(first);
}

// "123" with places 2 -> "1.23"; "5" -> "0.05"; "" -> "0.00".
std::string fixed_text(const std::string& units, int places, bool negative) {
  std::string body = units;
  if (body.size() <= static_cast<size_t>(places)) body.insert(0, static_cast<size_t>(places) + 1 - body.size(), '0');
  if (places > 0) body.insert(body.size() - static_cast<size_t>(places), 1, '.');
  return (negative && !units.empty() ? "-" : "") + body;
}

}  // namespace

std::optional<Decimal> parse_decimal(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  while (n > i && s[n - 1] == ' ') --n;
  Decimal d;
  if (i < n && (s[i] == '-' || s[i] == '+')) d.negative = s[i++] == '-';
  bool any = false, point = false;
  for (; i < n && (is_digit(s[i]) || (s[i] == '.' && !point)); ++i) {
    if (s[i] == '.') {
      point = true;
      continue;
    }
    any = true;
    if (!(d.digits.empty() && s[i] == '0')) d.digits += s[i];
    if (point) ++d.scale;
  }
  if (!any) return std::nullopt;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool minus = false;
    if (i < n && (s[i] == '-' || s[i] == '+')) minus = s[i++] == '-';
    if (i == n) return std::nullopt;
    int exponent = 0;
    for (; i < n && is_digit(s[i]); ++i) {
      exponent = exponent * 10 + (s[i] - '0');
      if (exponent > kMaxExponent) return std::nullopt;
    }
    d.scale += minus ? exponent : -exponent;
  }
  if (i != n) return std::nullopt;
  if (d.digits.empty()) d.negative = false;
  return d;
}

bool format_decimal(const Decimal& d, int width, int decimals, char* out) {
  std::string text = fixed_text(rounded_digits(d, decimals), decimals, d.negative);
  if (text.size() > static_cast<size_t>(width)) return false;
  std::memset(out, ' ', static_cast<size_t>(width) - text.size());
  std::memcpy(out + (static_cast<size_t>(width) - text.size()), text.data(), text.size());
  return true;
}

std::optional<int64_t> decimal_units(const Decimal& d, int places) {
  if (d.digits.size() > 19 + static_cast<size_t>(std::max(0, d.scale - places))) return std::nullopt;
  std::string units = rounded_digits(d, places);
  if (units.size() > 19) return std::nullopt;
  // Accumulated negatively: -9223372036854775808 has no positive counterpart.
  int64_t v = 0;
  for (char c : units) {
    if (__builtin_mul_overflow(v, 10, &v) || __builtin_sub_overflow(v, c - '0', &v)) return std::nullopt;
  }
  if (!d.negative) {
    if (v == INT64_MIN) return std::nullopt;
    v = -v;
  }
  return v;
}

std::string units_text(int64_t units, int places) {
  // The magnitude's digits, built from the negative side so that INT64_MIN needs no care.
  std::string digits;
  for (int64_t v = units; v != 0; v /= 10) digits += static_cast<char>('0' + (v < 0 ? -(v % 10) : v % 10));
  std::reverse(digits.begin(), digits.end());
  return fixed_text(digits, places, units < 0);
}

std::string decimal_json(const Decimal& d) {
  return fixed_text(rounded_digits(d, std::max(d.scale, 0)), std::max(d.scale, 0), d.negative);
}

}  // namespace runtime::dbf
