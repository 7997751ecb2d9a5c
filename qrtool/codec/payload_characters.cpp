#include "qrtool/codec/payload_characters.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "qrtool/base/error_state.h"

namespace {

constexpr unsigned char kFieldSeparator = '\t';

// The length of the well-formed UTF-8 sequence at text (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF) and its code point; 0 when there is none.
size_t utf8_sequence(const unsigned char* text, size_t left, char32_t* code_point) {
  struct Lead {
    unsigned char first_low, first_high;  // lead byte range
    size_t length;
    unsigned char second_low, second_high;  // the range the second byte must fall in
  };
  static constexpr Lead kLeads[] = {
      {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
      {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
      {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
  };
  for (const Lead& lead : kLeads) {
    if (text[0] < lead.first_low || text[0] > lead.first_high) continue;
    if (left < lead.length || text[1] < lead.second_low || text[1] > lead.second_high) return 0;
    char32_t value = text[0] & (0x7F >> lead.length);
    for (size_t i = 1; i < lead.length; ++i) {
      if ((text[i] & 0xC0) != 0x80) return 0;
      value = value << 6 | (text[i] & 0x3F);
    }
    *code_point = value;
    return lead.length;
  }
  return 0;
}

// "0x1B" for a byte, "U+FFFE" for a code point.
std::string hex(const char* prefix, unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%0*X", prefix, digits, value);
  return text;
}

int refuse(const std::string& what, size_t field) {
  const std::string detail = what + " in field " + std::to_string(field) + ".";
  char* owned = static_cast<char*>(std::malloc(detail.size() + 1));
  if (!owned) return set_error_message(ERROR_IO, "Not enough memory. ");
  std::memcpy(owned, detail.c_str(), detail.size() + 1);
  return set_error_owned_detail(ERROR_PAYLOAD_CHARACTER,
                                "The payload holds a character that XML cannot hold:", owned);
}

}  // namespace

int check_payload_characters(const char* fields, size_t length) {
  const auto* text = reinterpret_cast<const unsigned char*>(fields);
  size_t field = 1;
  for (size_t i = 0; i < length;) {
    const unsigned char c = text[i];
    if (c == kFieldSeparator) {
      ++field;
      ++i;
    } else if (c == 0) {
      // The document's texts end at a zero byte: the rest of the field would be lost silently.
      return refuse("NUL", field);
    } else if (c < 0x20) {
      if (c != '\n' && c != '\r') return refuse("control character " + hex("0x", c, 2), field);
      ++i;
    } else if (c < 0x80) {
      ++i;
    } else {
      char32_t code_point = 0;
      const size_t n = utf8_sequence(text + i, length - i, &code_point);
      if (n == 0) return refuse("invalid UTF-8 byte " + hex("0x", c, 2), field);
      if (code_point == 0xFFFE || code_point == 0xFFFF)
        return refuse(hex("U+", static_cast<unsigned>(code_point), 4), field);
      i += n;
    }
  }
  return 0;
}
