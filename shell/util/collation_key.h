// The Slovak collation key on which every name index of the suite is built.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zarn {

// The key of a code page 1250 text: the digraph ch (any case) folded into its one letter
// between H and I, then the primary form (letters without case and accents) followed by the
// secondary form (case and accents). The key is twice as long as the text, so keys of padded
// fields compare position by position.
std::string csx(std::string_view text, const std::array<std::string, 8>& xtabs);

}  // namespace zarn
