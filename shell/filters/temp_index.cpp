/*
 * Keeps the browse's temporary index, through which both the only-marked view and the sorting by
 * an untagged column work. Each operation first reads the key and filter of the current order as
 * text, changes one of them and rebuilds the index from both, so a sorting survives a change of
 * view and the view survives a sorting. Rebuilding happens under the table lock, which is given
 * back afterwards unless it was held before or deletion mode keeps it.
 */
#include "shell/filters/temp_index.h"

#include "shell/browse/descriptor.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/filters/decimal_comma.h"
#include "shell/util/text.h"

namespace zarn::filters {
namespace {

using runtime::workarea::WorkArea;
namespace row = browse::row;

constexpr size_t kLongestSortText = 50;

void build(WorkArea& area, const std::string& key, const std::string& filter) {
  const std::string path = temp_index_path();
  area.indexes().create_idx(path, {"", key, filter});
  area.indexes().set_order_file(path);
  // The direction is a setting of the active order and not part of the file, so it has to follow
  // set_order_file.
  area.indexes().set_descending(descending());
}

// `head` must be given in upper case, since only the text is converted. A text shorter than `head`
// never matches.
bool starts_with_blind(const std::string& text, std::string_view head) {
  return upper(text.substr(0, head.size())) == head;
}

}  // namespace

std::string temp_index_path() {
  std::string name = browse::text_row(row::kIndexFile);
  // A browse that names no file of its own gets one after its table.
  if (name.empty()) name = browse::browsed_alias();
  // A name without a dot gets the extension: "ABC" becomes "ABC.IDX", while "ABC.TMP" stays.
  if (name.find('.') == std::string::npos) name += ".IDX";
  return publics().disk().host_path(publics().pathik(4) + name).string();
}

OrderTexts order_texts(WorkArea& area) {
  use_point();
  OrderTexts t;
  if (const runtime::index::TagDefinition* def = area.indexes().order_definition()) {
    t.ordered = true;
    t.key = def->key;
    t.filter = trim(def->filter);
  }
  // The user's point is set again before returning, so a caller cannot count on "." afterwards.
  use_user_point();
  return t;
}

// "DELETED() .AND. (KOD = 1)" gives "(KOD = 1)" and "DELETED()" alone gives an empty string. A
// clause further inside the condition stays.
std::string without_marked_clause(const std::string& condition) {
  std::string c = trim(condition);
  if (!starts_with_blind(c, kMarkedClause)) return c;
  c = trim(c.substr(kMarkedClause.size()));
  if (starts_with_blind(c, ".AND.")) c = trim(c.substr(5));
  return c;
}

bool toggle_only_marked(WorkArea& area) {
  // The texts are copied out before build, which may write over the very file that the current
  // order comes from.
  const OrderTexts now = order_texts(area);
  // This has to be read before lock_table, which would make the answer true in any case.
  const bool held = area.table().file_locked();
  if (!lock_table(area)) return false;
  const bool on = browse::flag(row::kOnlyMarked);
  if (on) {
    std::string rest = without_marked_clause(now.filter);
    if (!now.ordered)
      area.set_natural_order();
    else
      build(area, now.key, upper(rest) == kMarkedClause ? std::string() : rest);
  } else {
    std::string filter(kMarkedClause);
    // The brackets hold the old condition together: without them "A .OR. B" after the .AND. would
    // let unmarked records through by B.
    if (now.ordered && !now.filter.empty()) filter += " .AND. (" + now.filter + ")";
    build(area, now.ordered ? now.key : "RECNO()", filter);
  }
  unlock_table(area, held);
  // The row flips only after the order has been changed, so a refused lock leaves view and flag in
  // agreement.
  browse::set_flag(row::kOnlyMarked, !on);
  return true;
}

// A text 60 characters wide in NAZOV gives "csx(LEFT(NAZOV, 50))", one of 50 gives "csx(NAZOV)".
// Other kinds sort by their bare expression.
std::string sort_key(const FilterColumn& column, size_t width) {
  if (column.kind != ColumnKind::kText) return column.expression;
  std::string key = column.expression;
  if (width > kLongestSortText) key = "LEFT(" + key + ", " + std::to_string(kLongestSortText) + ")";
  return "csx(" + key + ")";
}

bool sort_by_column(WorkArea& area, const FilterColumn& column) {
  const OrderTexts now = order_texts(area);
  const bool marks_in_view = upper(now.filter).find(kMarkedClause) != std::string::npos;
  // The column's own tag needs no lock and no new file, but it would lose the DELETED() filter, so
  // the only-marked view has to go through build.
  if (column.has_tag() && !marks_in_view) {
    area.set_order(column.tag);
    area.indexes().set_descending(descending());
    return true;
  }
  const bool held = area.table().file_locked();
  if (!lock_table(area)) return false;
  size_t width = 0;
  if (column.kind == ColumnKind::kText) {
    // The width is measured on a single evaluation, not over the whole table; other kinds leave it
    // at 0 because sort_key ignores it for them.
    expr::Value v =
        expr::Expression::compile(column.expression).evaluate(core::work_areas().context());
    width = v.text.size();
  }
  build(area, sort_key(column, width), decimal_comma(now.filter));
  unlock_table(area, held);
  return true;
}

}  // namespace zarn::filters
