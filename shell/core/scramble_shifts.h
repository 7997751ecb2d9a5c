// The shift amounts of the user table's scrambling (shell/util/scramble.h), an installation
// setting: every run of one installation must use the same, because stored values and their
// indexes depend on them.
#pragma once

#include <array>

namespace zarn {

// Field numbers: 1 name, 2 code, 3 password, 4 and 5 company and work of a user record,
// 6 and 7 company and work of a list entry.
inline constexpr int kScrambleFields = 7;

// The shift of the character at position p (from 1) of field n is (base[n] + step[n] * p)
// modulo the number of printable codes.
struct ScrambleShifts {
  std::array<int, kScrambleFields> base{11, 23, 37, 5, 17, 29, 41};
  std::array<int, kScrambleFields> step{7, 3, 13, 19, 11, 5, 17};
  bool operator==(const ScrambleShifts&) const = default;
};

}  // namespace zarn
