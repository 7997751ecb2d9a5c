#include "shell/util/text.h"

#include <stdexcept>

#include "runtime/ui/cp1250.h"

namespace zarn {
namespace {

// Code page 1250 keeps most case pairs 0x20 apart (0xC0..0xDE / 0xE0..0xFE,
// except the signs 0xD7 and 0xF7); the rest are listed.
struct Pair {
  unsigned char up, low;
};
constexpr Pair kPairs[] = {
    {0x8A, 0x9A},  // Š š
    {0x8C, 0x9C},  // Ś ś
    {0x8D, 0x9D},  // Ť ť
    {0x8E, 0x9E},  // Ž ž
    {0x8F, 0x9F},  // Ź ź
    {0xA3, 0xB3},  // Ł ł
    {0xA5, 0xB9},  // Ą ą
    {0xAA, 0xBA},  // Ş ş
    {0xAF, 0xBF},  // Ż ż
    {0xBC, 0xBE},  // Ľ ľ
};

unsigned char to_upper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  for (const auto& p : kPairs)
    if (p.low == c) return p.up;
  return c;
}

unsigned char to_lower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  for (const auto& p : kPairs)
    if (p.up == c) return p.low;
  return c;
}

}  // namespace

std::string t1250(std::string_view utf8) { return text::utf8_to_cp1250(utf8); }

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(to_upper(static_cast<unsigned char>(c)));
  return out;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(to_lower(static_cast<unsigned char>(c)));
  return out;
}

std::string trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string pad(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

void put_at(std::string& text, std::size_t pos, std::string_view value) {
  if (pos < 1 || pos - 1 + value.size() > text.size())
    throw std::out_of_range("position " + std::to_string(pos) + " with " + std::to_string(value.size()) +
                            " characters lies outside a text of " + std::to_string(text.size()));
  text = text.substr(0, pos - 1) + std::string(value) + text.substr(pos - 1 + value.size());
}

std::string at(std::string_view text, std::size_t pos, std::size_t len) {
  if (pos < 1 || pos > text.size()) return {};
  return std::string(text.substr(pos - 1, len));
}

}  // namespace zarn
