// Scrambling of the user table's names, codes and passwords (fields meno, kod, heslo, firma,
// work): every non-blank character is shifted by an amount that depends on its position and on
// the field number, so that stored texts are not readable as they stand. Blanks stay blanks and
// lengths stay as they were, so padded fields and the index keys on stored values line up.
// This is obfuscation of an old stored format, not encryption.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zarn {

// Field numbers: 1 name, 2 code, 3 password, 4 and 5 company and work of a user record,
// 6 and 7 company and work of a list entry.
inline constexpr int kScrambleFields = 7;

// The shift of the character at position p (from 1) of field n is (base[n] + step[n] * p)
// modulo the number of printable codes. The installation settings may set other amounts; every
// run of one installation must use the same, because stored values and their indexes depend on
// them.
struct ScrambleShifts {
  std::array<int, kScrambleFields> base{11, 23, 37, 5, 17, 29, 41};
  std::array<int, kScrambleFields> step{7, 3, 13, 19, 11, 5, 17};
};

// Text (code page 1250) -> stored form in the table's code page.
std::string zahes(std::string_view text, int field, int table_code_page,
                  const ScrambleShifts& shifts = {});
// Stored form in code_page (the table's, or the template's) -> text in 1250.
std::string odhes(std::string_view stored, int field, int code_page,
                  const ScrambleShifts& shifts = {});

}  // namespace zarn
