#include "shell/browse/mojgrid.h"

#include <QFont>
#include <QHeaderView>
#include <map>

#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "runtime/workarea/work_areas.h"
#include "shell/browse/browse_keys.h"
#include "shell/browse/descriptor.h"
#include "shell/core/guard.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/forms/form_command.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::browse {
namespace {

QPointer<Mojgrid> g_last;
std::map<int, QPointer<Mojgrid>> g_grids;

}  // namespace

Mojgrid* grduniv() { return g_last; }
Mojgrid* grid_of(int browse) {
  auto it = g_grids.find(browse);
  return it == g_grids.end() ? nullptr : it->second.data();
}
void remember_grid(Mojgrid* grid) {
  g_last = grid;
  g_grids[grid->browse()] = grid;
}

Mojgrid::Mojgrid(int browse, const std::string& alias, const std::string& block, bool edit_look,
                 QWidget* parent)
    : ui::AreaGrid(new ui::AreaGridModel(core::work_areas(), runtime::workarea::upper_alias(alias)),
                   parent),
      browse_(browse),
      edit_look_(edit_look),
      palette_(BrowseColours::from_publics()) {
  setObjectName("mojgrid");
  if (!trim(block).empty()) block_ = expr::Expression::compile(block, core::run_context().settings);
  grid_model()->set_mark_column(true);
  grid_model()->set_row_colours([this](runtime::workarea::WorkArea& a) { return colours_of(a); });
  grid_model()->set_mark_handler([] { core::slot([] { oznac(false); }); });
  connect(this, &ui::AreaGrid::cell_changed, this, [this](int, int column) {
    core::slot([this, column] { cell_changed_event(column); });
  });
  connect(this, &ui::AreaGrid::focus_coming, this, [] { ui::clear_typeahead(); });
}

ui::RowColours Mojgrid::colours_of(runtime::workarea::WorkArea& area) {
  runtime::dbf::Table& t = area.table();
  if (sum_field_ == -2) {
    int f = t.field_index("SUCET_RIAD");
    sum_field_ = f >= 0 && t.fields()[size_t(f)].type == 'L' ? f : -1;
  }
  RowFacts facts;
  facts.marked = t.deleted();
  facts.has_sum_rows = sum_field_ >= 0;
  facts.sum_row = facts.has_sum_rows && t.value(sum_field_).as_logical();
  if (!block_.empty()) {
    try {
      facts.blocked = block_.test(core::work_areas().context());
    } catch (const std::exception&) {
      facts.blocked = false;  // a row the expression cannot judge is shown as not blocked
    }
  }
  Variables& vars = publics().vars;
  const Value& del = vars.element("pomocne_ro", row::kDeletion, browse_);
  facts.deletion_mode = del.type == expr::Type::kLogical && del.logical;
  return row_colours(edit_look_, facts, palette_);
}

void Mojgrid::add_column(const ui::GridColumn& column, char type) {
  columns_.push_back(column);
  Variables& vars = publics().vars;
  int i = int(columns_.size());
  const expr::Variable* r1 = vars.find("robflt1");
  if (r1 && r1->is_array && i <= r1->rows) {
    Value& t = vars.element("robflt1", i, browse_);
    if (t.type != expr::Type::kCharacter || trim(t.text).empty()) t = Value::character(std::string(1, type));
    Value& e = vars.element("robflt2", i, browse_);
    if (e.type != expr::Type::kCharacter || trim(e.text).empty()) e = Value::character(column.expression);
    Value& d = vars.element("robflt3", i, browse_);
    if (d.type != expr::Type::kCharacter || trim(d.text).empty()) d = Value::character(column.header);
  }
}

void Mojgrid::columns_from_descriptor() {
  Variables& vars = publics().vars;
  const Value& n = vars.element("robflt0", browse_, 1);
  int count = n.type == expr::Type::kNumeric ? int(n.number) : 0;
  for (int i = 1; i <= count; ++i) {
    const Value& e = vars.element("robflt2", i, browse_);
    const Value& d = vars.element("robflt3", i, browse_);
    if (e.type != expr::Type::kCharacter || trim(e.text).empty()) continue;
    columns_.push_back({d.type == expr::Type::kCharacter ? trim(d.text) : std::string(), e.text, 0, ""});
  }
}

void Mojgrid::apply_columns() {
  if (columns_.empty()) columns_from_descriptor();
  grid_model()->set_columns(columns_);
  apply_column_widths();
}

void Mojgrid::cell_changed_event(int column) {
  if (!browse_exists()) return;
  publics().vars.element("pomocne_ro", row::kActiveColumn, browse_) = Value::numeric(column);
  std::optional<std::string> when = text(publics().vars, "gridwhen");
  if (when && !trim(*when).empty()) {
    publics().vars.set("gridwhen", Value::character(""));
    forms::run_form_command(*when);
    grid_model()->refresh();
  }
}

}  // namespace zarn::browse
