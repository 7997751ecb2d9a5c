// The browse's temporary index: a single index file in the user's work directory (pathik4 and
// descriptor row 4), written over whenever it is rebuilt. It holds the only-marked view and the
// sorting by a column without a tag of its own.
#pragma once

#include <string>

#include "runtime/workarea/work_area.h"
#include "shell/filters/filter_column.h"

namespace zarn::filters {

// The host path of the browse's temporary index file.
std::string temp_index_path();

// The current order's key expression and filter condition, read with the decimal point ".".
struct OrderTexts {
  std::string key;
  std::string filter;
  bool ordered = false;
};
OrderTexts order_texts(runtime::workarea::WorkArea& area);

// Operation 5: the only-marked view on or off (descriptor row 9 flips). False when the table
// lock was refused and nothing changed.
bool toggle_only_marked(runtime::workarea::WorkArea& area);

// The sorting (quer9) by the column in the browse's direction. False when the lock was refused.
bool sort_by_column(runtime::workarea::WorkArea& area, const FilterColumn& column);

// The key a column sorts by: its expression, a text longer than 50 characters cut to its first
// 50, texts in the collation key csx. `width`: the length of the column's text.
std::string sort_key(const FilterColumn& column, size_t width);

// The condition with the marked-records clause and the conjunction after it taken from its front.
std::string without_marked_clause(const std::string& condition);

}  // namespace zarn::filters
