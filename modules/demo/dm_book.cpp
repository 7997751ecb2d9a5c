#include "modules/demo/dm_book.h"

#include "modules/demo/dm_tables.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/qt_text.h"
#include "runtime/workarea/work_areas.h"
#include "shell/browse/descriptor.h"
#include "shell/browse/gen_grid.h"
#include "shell/browse/mojgrid.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/forms/control_base.h"
#include "shell/forms/form_classes.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::demo {
namespace {

namespace row = browse::row;

constexpr int kColumns = 6;

Variables& vars() { return publics().vars; }

// uvod: the book's columns. It has no index, so no column sorts.
void uvod() {
  browse::Mojgrid* g = browse::grduniv();
  if (!g) return;
  g->add_column({t1250("Číslo"), "cislo", 6, "999999"}, 'N');
  g->add_column({t1250("Názov"), "nazov", 30, ""}, 'C');
  g->add_column({"Suma", "suma", 12, "999 999.99"}, 'N');
  g->add_column({t1250("Zapísal"), "kodik", 8, ""}, 'C');
  g->add_column({t1250("Dátum"), "datik", 10, ""}, 'D');
  g->add_column({t1250("Čas"), "casik", 8, ""}, 'C');
  for (int i = 1; i <= kColumns; ++i)
    vars().element("robflt4", i, browse::robflt_por()) = Value::character("/");
  // The book keeps no totals: the browse form's captions for them are not shown.
  for (const char* name : {"lp0", "lip0"})
    if (QWidget* caption = forms::find_named(g->parentWidget(), name)) caption->hide();
}

// E: the entry's edit form, over the record the browse stands on.
void vyber(std::span<const Value> a) {
  if (a.empty() || upper(trim(a[0].text)) != "E") return;
  auto* area = core::work_areas().find(kBook);
  if (!area || area->eof()) return;
  core::procedures().call("dm_fedit");
}

void dm_kniha() {
  auto& areas = core::work_areas();
  if (!areas.used(kBook)) core::procedures().call("zarndmot", {Value::character(kBook)});
  auto* area = areas.find(kBook);
  if (!area) return;
  browse::declare_descriptor(1, kColumns);
  auto p = [](int r) -> Value& { return vars().element("pomocne_ro", r, 1); };
  p(row::kPrintCode) = Value::numeric(0);
  p(row::kCommands) = Value::character("E");
  p(row::kGoToColumn) = Value::numeric(2);
  p(row::kAlias) = Value::character(kBook);
  vars().element("robflt0", 1, 1) = Value::numeric(kColumns);
  vars().set("proc_def", Value::character("dmkdef"));
  vars().set("proc_grid", Value::character("dmkgrid"));
  vars().set("proc_maz", Value::character(""));
  areas.select(kBook);
  area->set_natural_order();
  area->go_top();

  forms::Zarnfitform form;
  form.setWindowTitle(ui::qs(t1250("Kniha zápisov - demo")));
  form.setProperty(core::kHelpTopicProperty, kBookTopic);
  browse::Mojgrid* grid = browse::gen_grid(&form, "grdgrid1", 0, 0, {});
  grid->grid_model()->refresh();
  ui::run_modal(form);
}

}  // namespace

void register_dm_book(core::ModuleProcedures& procs) {
  procs.add("dm_kniha", [] { dm_kniha(); });
  procs.add("dmkgrid.uvod", [] { uvod(); });
  procs.add("dmkdef.vyber", [](std::span<const Value> a) { vyber(a); });
}

}  // namespace zarn::demo
