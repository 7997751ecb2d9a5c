/*
 * Flips the deletion marks that stand for the user's selection. apply_selection, mark_all and
 * invert_marks go through for_each_record, which locks the table, walks it and asks a test about
 * each record, while unmark_all goes by record number. None of them releases the lock.
 */
#include "shell/filters/marking.h"

#include "shell/core/run_context.h"
#include "shell/filters/filter_column.h"

namespace zarn::filters {

using runtime::workarea::WorkArea;

bool for_each_record(WorkArea& area, const std::function<bool(bool marked)>& flip) {
  if (!lock_table(area)) return false;
  const std::string order = area.order();
  // The base order must be set before the walk: an index filtered on DELETED() would offer marked
  // records only.
  set_base_order(area);
  area.indexes().set_descending(false);
  runtime::dbf::Table& t = area.table();
  for (area.go_top(); !area.eof(); area.skip(1)) {
    bool marked = t.deleted();
    if (!flip(marked)) continue;
    if (marked)
      t.recall();
    else
      t.mark_deleted();
  }
  restore_order(area, order);
  return true;
}

bool apply_selection(WorkArea& area, const expr::Expression& value, const Selection& selection) {
  if (!selection.hits) return lock_table(area);
  expr::Context& ctx = core::work_areas().context();
  return for_each_record(area, [&](bool marked) {
    // A record already in the wanted state is skipped before its value is evaluated.
    if (marked == selection.marks) return false;
    return selection.hits(value.evaluate_ref(ctx));
  });
}

bool mark_all(WorkArea& area) {
  return for_each_record(area, [](bool marked) { return !marked; });
}

bool invert_marks(WorkArea& area) {
  return for_each_record(area, [](bool) { return true; });
}

bool unmark_all(WorkArea& area) {
  if (!lock_table(area)) return false;
  runtime::dbf::Table& t = area.table();
  const uint32_t at = area.eof() ? 0 : area.recno();
  for (uint32_t r = 1; r <= t.record_count(); ++r) {
    t.go_to(r);
    if (t.deleted()) t.recall();
  }
  if (at != 0) area.go_to(at);
  return true;
}

}  // namespace zarn::filters
