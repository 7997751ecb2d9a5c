#include "runtime/expr/text.h"

#include <array>
#include <cstdint>

namespace zarn::expr {
namespace {

// Letter pairs of code page 1250 outside ASCII (lower, upper). 0xE0-0xFE map to 0xC0-0xDE
// except the division and multiplication signs; 0xDF (sharp s) and 0xFF (dot above) have none.
constexpr std::array<std::array<uint8_t, 2>, 10> kPairs{{
    {0x9A, 0x8A},  // s caron
    {0x9C, 0x8C},  // s acute
    {0x9D, 0x8D},  // t caron
    {0x9E, 0x8E},  // z caron
    {0x9F, 0x8F},  // z acute
    {0xB3, 0xA3},  // l stroke
    {0xB9, 0xA5},  // a ogonek
    {0xBA, 0xAA},  // s cedilla
    {0xBE, 0xBC},  // l caron
    {0xBF, 0xAF},  // z dot above
}};

struct CaseTables {
  std::array<uint8_t, 256> upper{}, lower{};
};

constexpr CaseTables make_tables() {
  CaseTables t;
  for (int i = 0; i < 256; ++i) t.upper[i] = t.lower[i] = static_cast<uint8_t>(i);
  auto pair = [&t](int lo, int up) {
    t.upper[lo] = static_cast<uint8_t>(up);
    t.lower[up] = static_cast<uint8_t>(lo);
  };
  for (int c = 'a'; c <= 'z'; ++c) pair(c, c - 32);
  for (auto [lo, up] : kPairs) pair(lo, up);
  for (int c = 0xE0; c <= 0xFE; ++c)
    if (c != 0xF7) pair(c, c - 32);
  return t;
}

constexpr CaseTables kCase = make_tables();

}  // namespace

char upper_1250(char c) { return static_cast<char>(kCase.upper[static_cast<uint8_t>(c)]); }
char lower_1250(char c) { return static_cast<char>(kCase.lower[static_cast<uint8_t>(c)]); }

std::string upper_1250(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = upper_1250(c);
  return r;
}

std::string lower_1250(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = lower_1250(c);
  return r;
}

}  // namespace zarn::expr
