// The browse and the column the F1 menu works on: the descriptor's rows of the current browse,
// its column `stlpec` and the input mask `f_mask` that the F1 entry set.
#pragma once

#include <string>
#include <string_view>

#include "runtime/workarea/work_area.h"
#include "shell/filters/marking_rules.h"

namespace zarn::filters {

inline constexpr std::string_view kMarkedClause = "DELETED()";

struct FilterColumn {
  int number = 0;
  ColumnKind kind = ColumnKind::kText;
  std::string expression;   // robflt2
  std::string description;  // robflt3
  std::string tag;          // robflt4: "" or "/" when the column has none
  std::string mask;         // f_mask
  int decimals = 0;         // ij: the digits after "." in the mask
  bool has_tag() const { return !tag.empty() && tag != "/"; }
};

// The column `stlpec` of the current browse, with f_mask and ij.
FilterColumn filter_column();
int decimals_of_mask(std::string_view mask);

// The browse's table, selected; run-time error 13 when it is not open.
runtime::workarea::WorkArea& browsed_area();
bool deletion_mode();
bool narrowing();
bool descending();
// The base order of descriptor row 1 ("" for the natural one), set on the area.
void set_base_order(runtime::workarea::WorkArea& area);
// The area's current order and direction, set again in the browse's direction.
void restore_order(runtime::workarea::WorkArea& area, const std::string& order);

// The platform's decimal point: "." or the user's `tlacparo`.
void use_point();
void use_user_point();

// The whole table locked for a change; false when the lock was refused (nothing may change).
bool lock_table(runtime::workarea::WorkArea& area);
// Unlocked at the end of an operation, except in deletion mode (the browse keeps its lock) and
// when the lock was held before the operation took it (held_before: file_locked() then).
void unlock_table(runtime::workarea::WorkArea& area, bool held_before);

}  // namespace zarn::filters
