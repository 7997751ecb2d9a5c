/*
 * Reads the browse's state for the menu operations: the chosen column from the session's variables
 * and the robflt arrays, then the table, mode flags, order, decimal point and lock. Nothing is
 * cached here, so a changed variable or descriptor row counts at the next call. An operation that
 * changes the table notes whether it is already locked, calls lock_table, and hands that note to
 * unlock_table.
 */
#include "shell/filters/filter_column.h"

#include "runtime/error/runtime_error.h"
#include "shell/browse/descriptor.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/tables/tesklock.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::filters {
namespace {

using runtime::workarea::WorkArea;
namespace row = browse::row;

Variables& vars() { return publics().vars; }

// A cell of any other type gives an empty string, which kind_of takes for a text column.
std::string column_text(const char* array, int column) {
  const Value& v = vars().element(array, column, browse::robflt_por());
  return v.type == expr::Type::kCharacter ? trim(v.text) : std::string();
}

}  // namespace

int decimals_of_mask(std::string_view mask) {
  size_t point = mask.find('.');
  if (point == std::string_view::npos) return 0;
  int n = 0;
  // Counting stops at the first other character: "999.99" gives 2, "9.9 9" gives 1.
  for (size_t i = point + 1; i < mask.size() && (mask[i] == '9' || mask[i] == '#'); ++i) ++n;
  return n;
}

FilterColumn filter_column() {
  FilterColumn c;
  c.number = static_cast<int>(number(vars(), "stlpec").value_or(0));
  c.kind = kind_of(column_text("robflt1", c.number));
  c.expression = column_text("robflt2", c.number);
  c.description = column_text("robflt3", c.number);
  c.tag = column_text("robflt4", c.number);
  c.mask = text(vars(), "f_mask").value_or("");
  c.decimals = decimals_of_mask(c.mask);
  return c;
}

WorkArea& browsed_area() {
  std::string alias = browse::browsed_alias();
  WorkArea* a = core::work_areas().find(alias);
  if (!a) throw runtime::RuntimeError(runtime::error::kAliasNotFound, alias);
  core::work_areas().select(alias);
  return *a;
}

bool deletion_mode() { return browse::flag(row::kDeletion); }
bool narrowing() { return browse::flag(row::kNarrowing); }
bool descending() { return upper(browse::text_row(row::kDirection)) == "DESCENDING"; }

void set_base_order(WorkArea& area) {
  std::string base = browse::text_row(row::kBaseTag);
  if (base.empty())
    area.set_natural_order();
  else
    area.set_order(base);
}

void restore_order(WorkArea& area, const std::string& order) {
  if (order.empty())
    area.set_natural_order();
  else
    area.set_order(order);
  // The direction comes from the descriptor, not from the area, because for_each_record has
  // switched descending off by then.
  area.indexes().set_descending(descending());
}

void use_point() { core::run_context().settings.point = '.'; }

void use_user_point() {
  std::string p = text(vars(), "tlacparo").value_or(".");
  // Only the first character counts, and an empty setting falls back to the point.
  core::run_context().settings.point = p.empty() ? '.' : p[0];
}

bool lock_table(WorkArea& area) { return tables::tesklock(true, area.alias()); }

void unlock_table(WorkArea& area, bool held_before) {
  if (!deletion_mode() && !held_before) area.table().unlock_all();
}

}  // namespace zarn::filters
