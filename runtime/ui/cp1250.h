// Code page 1250 (Windows Central European), the single-byte text of the
// shell, as the Qt boundary and the helper for Slovak literals need it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zarn::text {

// The Unicode character of a 1250 byte. The five bytes the code page leaves
// unassigned (0x81 0x83 0x88 0x90 0x98) map to the C1 control of the same
// value, so that any byte survives a trip through Unicode unchanged.
char32_t cp1250_to_unicode(unsigned char byte);

// The 1250 byte of a Unicode character, or nothing when the code page lacks it.
std::optional<unsigned char> unicode_to_cp1250(char32_t ch);

// UTF-8 -> 1250. Throws std::invalid_argument naming the character when the
// text holds one the code page cannot carry, or when the UTF-8 is malformed.
std::string utf8_to_cp1250(std::string_view utf8);

}  // namespace zarn::text
