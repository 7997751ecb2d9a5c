// The print code of a browse (row 2 of pomocne_ro): the output type in its integer part, the
// variant numbers in its decimal places, the sign telling a fixed record scope.
#pragma once

namespace zarn::print {

struct PrintCode {
  int type = 0;              // the integer part of the absolute value
  int konkret1 = 0;          // decimal places 1 to 4 read as an integer
  int konkret2 = 0;          // decimal places 5 to 8
  bool all_records = false;  // a negative code: all records, the scope choice hidden
};

// The code is rounded to its eight places first: 12.0003 is held as 12.000299999..., whose
// places read by truncation would give variant 2.
PrintCode decode_print_code(double code);

}  // namespace zarn::print
