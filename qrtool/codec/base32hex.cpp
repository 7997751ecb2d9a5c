#include "qrtool/codec/base32hex.h"

#include <array>
#include <cstdlib>

#include "qrtool/base/error_state.h"

namespace {

constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
constexpr unsigned char kInvalid = 0xFF;

constexpr std::array<unsigned char, 256> make_reverse() {
  std::array<unsigned char, 256> table{};
  for (auto& entry : table) entry = kInvalid;
  for (unsigned char i = 0; i < 32; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}

constexpr std::array<unsigned char, 256> kReverse = make_reverse();

}  // namespace

int base32hex_encode(const unsigned char* bytes, size_t count, char** out_text, size_t* out_length) {
  if (!out_text) return set_error_message(ERROR_NULL_POINTER, "Base32hex pointer cannot be NULL.");
  if (!bytes && count) return set_error_message(ERROR_NULL_POINTER, "Bytes cannot be NULL. ");
  const size_t length = (count * 8 + 4) / 5;
  char* text = static_cast<char*>(std::malloc(length + 1));
  if (!text) return set_error_message(ERROR_IO, "Not enough memory. ");
  // A sliding window of at most 12 bits: five leave it for every character written.
  unsigned window = 0;
  int bits = 0;
  size_t n = 0;
  for (size_t i = 0; i < count; ++i) {
    window = (window << 8) | bytes[i];
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      text[n++] = kAlphabet[(window >> bits) & 31];
    }
  }
  if (bits > 0) text[n++] = kAlphabet[(window << (5 - bits)) & 31];
  text[n] = '\0';
  *out_text = text;
  if (out_length) *out_length = n;
  return 0;
}

int base32hex_decode(const char* text, size_t length, unsigned char** out_bytes, size_t* out_length) {
  if (!text) return set_error_message(ERROR_BASE32HEX, "Base32hex cannot be NULL. ");
  if (!out_bytes) return set_error_message(ERROR_NULL_POINTER, "Base32hex pointer cannot be NULL.");
  while (length > 0 && text[length - 1] == '=') --length;
  const size_t count = length * 5 / 8;
  auto* bytes = static_cast<unsigned char*>(std::malloc(count + 1));
  if (!bytes) return set_error_message(ERROR_IO, "Not enough memory. ");
  unsigned window = 0;
  int bits = 0;
  size_t n = 0;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char value = kReverse[static_cast<unsigned char>(text[i])];
    if (value == kInvalid) {
      std::free(bytes);
      return set_error_message(ERROR_BASE32HEX, "Invalid base32hex string. ");
    }
    window = (window << 5) | value;
    bits += 5;
    if (bits >= 8) {
      bits -= 8;
      bytes[n++] = static_cast<unsigned char>(window >> bits);
    }
  }
  bytes[n] = 0;
  *out_bytes = bytes;
  if (out_length) *out_length = n;
  return 0;
}
