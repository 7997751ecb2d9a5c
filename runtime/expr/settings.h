// The settings that change what an expression gives: they belong to each evaluation.
#pragma once

namespace zarn::expr {

// The lowest year that a two-digit year may mean when nothing else was set: the current year
// minus 90.
int default_year_window();

struct Settings {
  // Off: a text equals every text it begins with, ("abc" = "ab"); on: whole texts with trailing
  // blanks ignored. `==` is always exact.
  bool exact = false;
  char point = '.';       // decimal point in STR, TRANSFORM and VAL
  char separator = ',';   // thousands separator of TRANSFORM pictures
  bool century = false;   // four-digit years in DTOC, TTOC and TRANSFORM of dates
  char date_mark = '.';   // day.month.year
  // Two-digit years: yy means the year from year_window to year_window + 99 that ends in yy.
  int year_window = default_year_window();
  bool hours24 = true;
  // Records marked as deleted stay visible in scans (the shell runs this way).
  bool deleted_visible = true;
};

}  // namespace zarn::expr
