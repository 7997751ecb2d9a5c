#include "runtime/index/key_forms.h"

#include <bit>
#include <cstring>

namespace runtime::index {

std::string character_key(std::string_view text, uint16_t length) {
  std::string key(text.substr(0, length));
  key.resize(length, ' ');
  return key;
}

std::string numeric_key(double value) {
  if (value == 0) value = 0;  // -0 and +0 are one key
  uint64_t bits = std::bit_cast<uint64_t>(value);
  bits = (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
  std::string key(8, '\0');
  for (int i = 0; i < 8; ++i) key[i] = char(bits >> (56 - 8 * i));
  return key;
}

double numeric_from_key(std::string_view key) {
  uint64_t bits = 0;
  for (int i = 0; i < 8 && i < int(key.size()); ++i) bits = bits << 8 | uint8_t(key[i]);
  bits = (bits >> 63) ? bits & ~(uint64_t(1) << 63) : ~bits;
  return std::bit_cast<double>(bits);
}

std::string logical_key(bool value) { return value ? "T" : "F"; }

int64_t julian_day(int year, int month, int day) {
  if (year == 0) return 0;
  // Fliegel and Van Flandern's integer form for the proleptic Gregorian calendar.
  int64_t a = (14 - month) / 12;
  int64_t y = int64_t(year) + 4800 - a;
  int64_t m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

void date_from_julian(int64_t jd, int& year, int& month, int& day) {
  if (jd <= 0) {
    year = month = day = 0;
    return;
  }
  int64_t a = jd + 32044;
  int64_t b = (4 * a + 3) / 146097;
  int64_t c = a - 146097 * b / 4;
  int64_t d = (4 * c + 3) / 1461;
  int64_t e = c - 1461 * d / 4;
  int64_t m = (5 * e + 2) / 153;
  day = int(e - (153 * m + 2) / 5 + 1);
  month = int(m + 3 - 12 * (m / 10));
  year = int(100 * b + d - 4800 + m / 10);
}

std::string date_key(std::string_view s) {
  auto digits = [&](size_t pos, size_t n) {
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) {
      if (i >= s.size() || s[i] < '0' || s[i] > '9') return -1;
      v = v * 10 + (s[i] - '0');
    }
    return v;
  };
  int y = digits(0, 4), m = digits(4, 2), d = digits(6, 2);
  if (y <= 0 || m < 1 || m > 12 || d < 1 || d > 31) return numeric_key(0);
  return numeric_key(double(julian_day(y, m, d)));
}

std::string hex_encode(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace runtime::index
