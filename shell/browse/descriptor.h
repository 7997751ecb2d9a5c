// The browse descriptor: the public arrays a module fills for each of its browses and that the
// shell reads and keeps up to date. j numbers the browse on the form, i the column in it.
//
//   robflt_poc          browses on the form        robflt_por        the current browse
//   robflt0(j, 1..4)    columns, -, grid, repeat command
//   robflt1..4(i, j)    column type, expression, description, sorting tag
//   pomocne_ro(r, j)    rows 1..16 as the named constants below
#pragma once

#include <string>
#include <string_view>

#include "shell/core/value.h"

namespace zarn::browse {

// Rows of pomocne_ro.
namespace row {
inline constexpr int kBaseTag = 1;
inline constexpr int kPrintCode = 2;
inline constexpr int kCommands = 3;
inline constexpr int kIndexFile = 4;
inline constexpr int kGoToColumn = 6;
inline constexpr int kInventory = 7;
inline constexpr int kDeletion = 8;
inline constexpr int kOnlyMarked = 9;
inline constexpr int kNarrowing = 10;
inline constexpr int kDirection = 11;
inline constexpr int kActiveColumn = 12;
inline constexpr int kAlias = 13;
inline constexpr int kInterval = 14;
inline constexpr int kIntervalText = 15;
inline constexpr int kXTip = 16;
inline constexpr int kRows = 16;
}  // namespace row

// Declares the arrays for `browses` browses of up to `columns` columns each, every element .F.
// (what a module does before it builds its browse form), and sets robflt_poc; robflt_por = 1.
void declare_descriptor(int browses, int columns);

// The current browse: 0 when robflt_por is undefined, not a number or below 1.
int robflt_por();
bool browse_exists();

// An element of pomocne_ro of the current browse; run-time error when there is none.
Value& pomocne_ro(int r);
bool flag(int r);  // a logical row; anything else is false
void set_flag(int r, bool on);
std::string text_row(int r);  // a character row trimmed; anything else ""
double number_row(int r);     // a numeric row; anything else 0

// Shortcuts of the rows the keys look at.
std::string browsed_alias();  // row 13 upper case
bool table_set();             // row 13 names an alias
int active_column();          // row 12
bool allows(char command);    // row 3 holds the letter
bool has_print_code();        // row 2 not 0

// robflt0(robflt_por, 4): the letter Enter repeats, " " for none.
std::string repeat_command();

// A module program named by a public (proc_grid, proc_def, proc_maz): "program.name" when the
// public names a program, else "" (nothing to call).
std::string module_procedure(std::string_view program_public, std::string_view name);

}  // namespace zarn::browse
