// The collation tables _xtabs(1) .. _xtabs(8) from which the Slovak collation
// key is built, over code page 1250.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zarn {

// [0],[1]: primary table (letters without case and accents);
// [2],[3]: secondary table (case and accents inside a letter);
// [4]..[7]: the single characters standing for the digraph CH, ch, Ch, cH.
std::array<std::string, 8> build_xtabs();

// Each character of `from` is replaced by the one at the same position of
// `to`; a character listed twice takes its first place; others stay.
std::string translate(std::string_view text, std::string_view from, std::string_view to);

}  // namespace zarn
