/*
 * Runs the F1 key from start to end: it remembers the record, lets the user choose a column,
 * publishes that column in variables, shows the menu and then brings the browse back in step. The
 * operations find their column through those variables rather than through arguments. The same
 * operations are also registered as named procedures, which read the variables at the time of the
 * call.
 */
#include "shell/filters/pomocf1t.h"

#include "runtime/ui/wait_window.h"
#include "runtime/workarea/work_areas.h"
#include "shell/browse/browse_keys.h"
#include "shell/browse/descriptor.h"
#include "shell/browse/mojgrid.h"
#include "shell/core/private_variables.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/filters/fff.h"
#include "shell/filters/qqq.h"
#include "shell/filters/temp_index.h"
#include "shell/filters/teskfilt.h"
#include "shell/search/column_choice.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::filters {
namespace {

using runtime::workarea::WorkArea;
namespace row = browse::row;

Variables& vars() { return publics().vars; }

// The column's header caption and input mask as the grid shows it.
void take_column(int column) {
  std::string caption, mask;
  if (browse::Mojgrid* grid = browse::grid_of(browse::robflt_por())) {
    const auto& columns = grid->grid_model()->columns();
    // Columns count from 1 while the model's vector counts from 0. Without a grid or for a number
    // out of range, caption and mask stay empty and `ij` becomes 0.
    if (column >= 1 && size_t(column) <= columns.size()) {
      caption = columns[size_t(column - 1)].header;
      mask = columns[size_t(column - 1)].format;
    }
  }
  vars().set("stlpec", Value::numeric(column));
  vars().set("nazov", Value::character(caption));
  vars().set("f_mask", Value::character(mask));
  vars().set("ij", Value::numeric(decimals_of_mask(mask)));
}

// Back on the record F1 started on, the last one when it is gone from the browse.
void back_to(WorkArea* area, uint32_t recno) {
  if (!area) return;
  // Record number 0 is what pomocf1t passes when F1 was pressed at the end of the file or without
  // a table.
  bool gone = recno == 0 || recno > area->table().record_count();
  if (!gone) {
    area->go_to(recno);
    // Going to a record by number does not prove that the browse still shows it, as after a switch
    // to the only-marked view, so this is asked separately.
    gone = !browse::in_view(*area);
  }
  if (gone) area->go_bottom();
  if (browse::Mojgrid* grid = browse::grid_of(browse::robflt_por())) {
    // The grid drops its remembered places first, since the order or filter may have changed under
    // it; only then does it follow the record and redraw.
    grid->grid_model()->forget_places();
    grid->grid_model()->follow();
    grid->grid_model()->refresh();
  }
}

}  // namespace

void pomocf1t() {
  WorkArea* area = core::work_areas().find(browse::browsed_alias());
  const uint32_t start = area && !area->eof() ? area->recno() : 0;
  const int column = search::choose_column();
  // Column 0 means that none was chosen, and F1 ends with nothing changed.
  if (column == 0) return;
  {
    // The block limits the life of these four names to the menu, so they are gone before the
    // browse is refreshed below.
    core::PrivateVariables privates(vars(), {"stlpec", "nazov", "f_mask", "ij"});
    take_column(column);
    teskquer();
  }
  browse::onkeylab(true);
  // The area is looked up again because the pointer from before the menu may no longer hold.
  area = core::work_areas().find(browse::browsed_alias());
  if (browse::flag(row::kInventory)) {
    std::string invent = browse::module_procedure("proc_grid", "invent");
    if (!invent.empty())
      core::procedures().call(invent, {Value::boolean(true), Value::boolean(true)});
  }
  browse::inv_refr();
  back_to(area, start);
  ui::clear_wait_window();
}

void register_filter_procedures() {
  core::Procedures& procs = core::procedures();
  auto add = [&](std::string_view name, auto f) {
    // A name that is already registered keeps its procedure, which also makes a second call
    // harmless.
    if (!procs.registered(name)) procs.add(name, f);
  };
  auto arg_text = [](std::span<const Value> a, size_t i) {
    return i < a.size() && a[i].type == expr::Type::kCharacter ? a[i].text : std::string();
  };
  add("pomocf1t", [] { pomocf1t(); });
  add("teskquer", [] { teskquer(); });
  // Called without an argument, teskfilt gets operation 0.
  add("teskfilt",
      [](std::span<const Value> a) { teskfilt(a.empty() ? 0 : static_cast<int>(a[0].number)); });
  add("quer1", [] { return Value::boolean(quer1(filter_column())); });
  add("quer2", [] { return Value::boolean(quer2(filter_column())); });
  add("quer3", [] { return Value::boolean(quer3(filter_column())); });
  add("quer9", [] { return Value::boolean(sort_by_column(browsed_area(), filter_column())); });
  // A missing or non-character argument counts as an empty string, and an empty pattern matches
  // any text.
  add("strcomp", [=](std::span<const Value> a) {
    return Value::boolean(strcomp(arg_text(a, 0), arg_text(a, 1)));
  });
}

}  // namespace zarn::filters
