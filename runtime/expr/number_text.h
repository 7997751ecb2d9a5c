// Numbers as texts: STR, VAL and the pictures of TRANSFORM.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/expr/settings.h"
#include "runtime/expr/value.h"

namespace zarn::expr {

// Half away from zero at `decimals` places (negative: tens, hundreds); a few units in the last
// place are forgiven so that 2.675 rounds to 2.68 as the stored decimal reads.
double round_half_away(double x, int decimals);

// STR(): right-justified in `width`; decimals are dropped before the number overflows, and a
// number whose whole part does not fit gives asterisks.
std::string str_number(double x, int width, int decimals, char point);
// STR() of a currency amount (units of 1/10000), exact to its last place.
std::string str_currency(int64_t units, int width, int decimals, char point);
// VAL(): leading blanks, a sign, digits with the decimal point, an exponent; stops at the
// first other character; 0 without digits.
double val_text(std::string_view s, char point);
// The shortest plain form: "12", "12.5", "-0.25" (at most 10 decimals).
std::string plain_number(double x, char point);

// TRANSFORM(value[, picture]).
std::string transform(const Value& v, std::string_view picture, const Settings& s);

}  // namespace zarn::expr
