#pragma once

#include <string>
#include <string_view>

namespace zarn {

// A module name spaced out for titles ("ZARNUC" -> " Z A R N U C "). Mode 0 joins the
// characters plainly, a positive mode spaces them; both drop a leading "WIN" with the character
// after it. A negative mode (the tile captions) upper-cases the name first. The access-key
// marker "\<" is carried along and stays joined to the letter after it.
std::string rozt_naz(std::string_view name, int mode);

}  // namespace zarn
