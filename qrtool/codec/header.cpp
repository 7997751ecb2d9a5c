#include "qrtool/codec/header.h"

#include <cstdlib>

#include "qrtool/base/error_state.h"
#include "qrtool/codec/base32hex.h"

int read_header(const char* text, size_t length, uint16_t* out_header) {
  if (!text) return set_error_message(ERROR_NULL_POINTER, "Base32hex cannot be NULL. ");
  if (length < 4) return set_error_message(ERROR_UNKNOWN_DOCUMENT, "Header not found. ");
  unsigned char* bytes = nullptr;
  size_t count = 0;
  if (int status = base32hex_decode(text, length, &bytes, &count)) return status;
  // Four characters of "=" decode to nothing: there is no header to give.
  if (count < 2) {
    std::free(bytes);
    return set_error_message(ERROR_UNKNOWN_DOCUMENT, "Header not found. ");
  }
  if (out_header) *out_header = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  std::free(bytes);
  return 0;
}

size_t without_trailing_space(const char* text, size_t length) {
  while (length > 0) {
    const char c = text[length - 1];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
    --length;
  }
  return length;
}

bool is_quorvex_text(const char* text, size_t length) {
  uint16_t header = 0;
  return text && read_header(text, without_trailing_space(text, length), &header) == 0 && header_known(header);
}
