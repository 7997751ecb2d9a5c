#include "shell/browse/gen_grid.h"

#include <QHeaderView>
#include <QPalette>
#include <algorithm>
#include <set>

#include "runtime/ui/fonts.h"
#include "runtime/ui/qt_text.h"
#include "shell/browse/browse_keys.h"
#include "shell/browse/descriptor.h"
#include "shell/browse/mojgrid.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/dialogs/pause.h"
#include "shell/forms/form_classes.h"
#include "shell/forms/labels.h"
#include "shell/util/text.h"

namespace zarn::browse {
namespace {

std::set<int> g_without_totals;

Variables& vars() { return publics().vars; }

// Step 1: the descriptor of a new grid.
void reset_descriptor(int j) {
  for (int r : {row::kInventory, row::kDeletion, row::kOnlyMarked, row::kNarrowing})
    vars().element("pomocne_ro", r, j) = Value::boolean(false);
  const expr::Variable* r1 = vars().find("robflt1");
  int columns = r1 && r1->is_array ? r1->rows : 0;
  for (int i = 1; i <= columns; ++i)
    for (const char* name : {"robflt1", "robflt2", "robflt3", "robflt4"})
      vars().element(name, i, j) = Value::character("");
  vars().set("olsic", Value::numeric(0));
  vars().set("olsio", Value::numeric(0));
  vars().element("pomocne_ro", row::kActiveColumn, j) = Value::numeric(1);
  vars().element("pomocne_ro", row::kDirection, j) = Value::character("ASCENDING");
  vars().element("robflt0", j, 4) = Value::character(" ");
}

bool allows_any_of(const char* letters) {
  for (const char* c = letters; *c; ++c)
    if (allows(*c)) return true;
  return false;
}

}  // namespace

bool has_totals(int browse) { return !g_without_totals.count(browse); }

Mojgrid* gen_grid(QWidget* container, const std::string& name_in, int left, int top,
                  const GridOptions& options) {
  register_browse_procedures();
  const int j = robflt_por();
  bool totals = name_in.empty() || name_in[0] != '-';
  std::string name = totals ? name_in : name_in.substr(1);
  if (totals) g_without_totals.erase(j);
  else g_without_totals.insert(j);
  // The descriptor's commands and the block decide the look before the reset empties nothing
  // of them: row 3 stays.
  reset_descriptor(j);
  bool edit_look = allows_any_of("AREMQ") || !trim(options.block).empty();
  if (options.edit_look) edit_look = *options.edit_look;

  if (allows_any_of("AREMQ")) {
    auto* llx = new forms::Labinvt(ui::qs(">> <<"), container);
    llx->setObjectName("llx");
    QPalette p = llx->palette();
    p.setColor(QPalette::WindowText, QColor(255, 0, 0));
    llx->setPalette(p);
    llx->move(5 + left, 3 + top);
    llx->show();
  }
  QFont small = ui::run_font("Arial", 8);
  int text_row = QFontMetrics(small).height();
  int grid_top = top;
  if (totals) {
    auto* lp0 = new forms::Labinvti(ui::qs(t1250("Celkom")), container);
    auto* lip0 = new forms::Labinvti(ui::qs(t1250("Označ.")), container);
    lp0->setObjectName("lp0");
    lip0->setObjectName("lip0");
    int w = std::max(lp0->sizeHint().width(), lip0->sizeHint().width());
    int row_h = std::max(lp0->sizeHint().height(), text_row + 4);
    lp0->setGeometry(left, top + text_row + 6, w, row_h);
    lip0->setGeometry(left, top + text_row + 6 + row_h, w, row_h);
    lp0->show();
    lip0->show();
    grid_top = lip0->geometry().bottom() + 1;
  }
  grid_top += text_row + 6;

  auto* grid = new Mojgrid(j, browsed_alias(), options.block, edit_look, container);
  grid->setObjectName(ui::qs(name));
  vars().element("robflt0", j, 3) = Value::character(name);
  remember_grid(grid);
  vars().set("grduniv", Value::character(name));
  QFont arial = ui::run_font("Arial", 10);
  grid->view()->setFont(arial);
  grid->view()->horizontalHeader()->setFont(arial);
  grid->view()->horizontalHeader()->setFixedHeight(QFontMetrics(arial).height() + 3);
  grid->view()->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid->view()->horizontalHeader()->setStyleSheet(
      "QHeaderView::section { background-color: rgb(0,255,255); color: black; }");
  grid->view()->setGridStyle(Qt::SolidLine);
  grid->view()->setStyleSheet("QTableView { gridline-color: rgb(0,0,128); }");
  grid->view()->verticalHeader()->setDefaultSectionSize(QFontMetrics(arial).height() + 5);
  grid->view()->setStatusTip(" ");
  int x = 5 + left;
  grid->setGeometry(x, grid_top, std::max(container->width() - x - 6, 50),
                    std::max(container->height() - grid_top - 6, 50));
  if (auto* f = qobject_cast<forms::Zarnfitform*>(container->window())) f->register_grid(grid);

  std::string uvod = module_procedure("proc_grid", "uvod");
  if (!uvod.empty()) core::procedures().call(uvod, {Value::character(name)});
  dialogs::zadrz(0.2);
  grid->apply_columns();
  grid->show();
  grid->set_active_column(std::max(options.start_column, 1));
  vars().element("pomocne_ro", row::kActiveColumn, j) = Value::numeric(std::max(options.start_column, 1));
  dialogs::zadrz(0.2);
  grid->grid_model()->follow();
  return grid;
}

}  // namespace zarn::browse
