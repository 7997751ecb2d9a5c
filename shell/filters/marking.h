// The marking operations of the F1 menu over the browse's table: every record that passes the
// table's filter in the browse's base order, so that records hidden only by the only-marked view
// or by a sorting count too; the order set before comes back afterwards.
#pragma once

#include <functional>

#include "runtime/expr/expression.h"
#include "runtime/workarea/work_area.h"
#include "shell/filters/marking_rules.h"

namespace zarn::filters {

// Marks or unmarks the records that `selection` hits, the column's value being `value`
// evaluated on each record. The table lock is taken first; false when it was refused and
// nothing changed.
bool apply_selection(runtime::workarea::WorkArea& area, const expr::Expression& value,
                     const Selection& selection);

// `flip` asked of every record that passes the filter, in the base order, under the table lock;
// it says whether the record's mark is to flip. False when the lock was refused.
bool for_each_record(runtime::workarea::WorkArea& area,
                     const std::function<bool(bool marked)>& flip);

// Marks all, inverts, unmarks all records of the table.
bool mark_all(runtime::workarea::WorkArea& area);
bool invert_marks(runtime::workarea::WorkArea& area);
bool unmark_all(runtime::workarea::WorkArea& area);

}  // namespace zarn::filters
