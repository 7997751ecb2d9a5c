// Texts of the shell: single-byte code page 1250 in std::string, positions
// counted from 1 in the names that talk about them.
#pragma once

#include <string>
#include <string_view>

namespace zarn {

// The one way a Slovak literal of the sources (UTF-8) becomes a shell text.
// A character outside code page 1250 is a programming error: std::invalid_argument.
std::string t1250(std::string_view utf8);

// Upper and lower case in code page 1250 ("č" <-> "Č"; bytes without a case pair stay).
std::string upper(std::string_view text);
std::string lower(std::string_view text);

std::string trim(std::string_view text);
// Cut or padded with blanks to exactly `width` characters.
std::string pad(std::string_view text, std::size_t width);

// Fixed-position texts: replaces the characters from position `pos` (from 1)
// by `value`, rebuilding the text around them so that its length never
// changes. A value that would run past the end is std::out_of_range.
void put_at(std::string& text, std::size_t pos, std::string_view value);
// The `len` characters from position `pos` (from 1); shorter at the end.
std::string at(std::string_view text, std::size_t pos, std::size_t len = 1);

}  // namespace zarn
