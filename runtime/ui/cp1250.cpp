#include "runtime/ui/cp1250.h"

#include <array>
#include <stdexcept>

#include "runtime/dbf/codepage.h"

namespace zarn::text {
namespace {

// The table lives with the tables' code pages; unassigned bytes are given
// their own value here so that they survive the way through Unicode.
constexpr char32_t kUnassigned = 0xFFFD;

std::array<char32_t, 128> upper_half() {
  std::array<char32_t, 128> half{};
  for (std::size_t i = 0; i < half.size(); ++i) {
    const auto byte = static_cast<uint8_t>(0x80 + i);
    const char32_t u = runtime::dbf::unicode_of(byte, 1250);
    half[i] = u == kUnassigned ? byte : u;
  }
  return half;
}

const std::array<char32_t, 128>& table() {
  static const std::array<char32_t, 128> half = upper_half();
  return half;
}

std::string hex(char32_t ch) {
  static const char* digits = "0123456789ABCDEF";
  std::string out = "U+";
  for (int shift = 20; shift >= 0; shift -= 4) {
    if (shift > 12 && ((ch >> shift) & 0xF) == 0) continue;
    out += digits[(ch >> shift) & 0xF];
  }
  return out;
}

}  // namespace

char32_t cp1250_to_unicode(unsigned char byte) {
  return byte < 0x80 ? byte : table()[byte - 0x80];
}

std::optional<unsigned char> unicode_to_cp1250(char32_t ch) {
  if (ch < 0x80) return static_cast<unsigned char>(ch);
  const auto& half = table();
  for (std::size_t i = 0; i < half.size(); ++i)
    if (half[i] == ch) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

std::string utf8_to_cp1250(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= utf8.size())
      throw std::invalid_argument("malformed UTF-8 at byte " + std::to_string(i));
    char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(utf8[i + k]);
      if ((cont & 0xC0) != 0x80) throw std::invalid_argument("malformed UTF-8 at byte " + std::to_string(i));
      ch = (ch << 6) | (cont & 0x3F);
    }
    const auto byte = unicode_to_cp1250(ch);
    if (!byte) throw std::invalid_argument("character " + hex(ch) + " has no code in code page 1250");
    out += static_cast<char>(*byte);
    i += extra + 1;
  }
  return out;
}

}  // namespace zarn::text
