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
