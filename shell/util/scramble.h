// Scrambling of the user table's names, codes and passwords (fields meno, kod, heslo, firma,
// work): every non-blank character is shifted by an amount that depends on its position and on
// the field number, so that stored texts are not readable as they stand. Blanks stay blanks and
// lengths stay as they were, so padded fields and the index keys on stored values line up.
// This is obfuscation of an old stored format, not encryption. The amounts are an installation
// setting (shell/core/scramble_shifts.h).
#pragma once

#include <string>
#include <string_view>

#include "shell/core/scramble_shifts.h"

namespace zarn {

// Text (code page 1250) -> stored form in the table's code page.
std::string zahes(std::string_view text, int field, int table_code_page,
                  const ScrambleShifts& shifts = {});
// Stored form in code_page (the table's, or the template's) -> text in 1250.
std::string odhes(std::string_view stored, int field, int code_page,
                  const ScrambleShifts& shifts = {});

}  // namespace zarn
