#include "modules/demo/dm_browse.h"

#include <QPointer>

#include "modules/demo/dm_item_form.h"
#include "modules/demo/dm_tables.h"
#include "runtime/dbf/table.h"
#include "runtime/expr/date_text.h"
#include "runtime/index/table_indexes.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/qt_text.h"
#include "runtime/workarea/work_areas.h"
#include "shell/browse/browse_keys.h"
#include "shell/browse/descriptor.h"
#include "shell/browse/gen_grid.h"
#include "shell/browse/mojgrid.h"
#include "shell/core/clock.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/forms/control_base.h"
#include "shell/forms/dokonc_maz.h"
#include "shell/forms/form_classes.h"
#include "shell/forms/labels.h"
#include "shell/forms/total_boxes.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/tesklock.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::demo {
namespace {

namespace dbf = runtime::dbf;
namespace row = browse::row;

constexpr int kRecords = 3000;

Variables& vars() { return publics().vars; }

std::string host(const std::string& file) {
  return publics().disk().host_path(publics().pathik(1) + file).string();
}

// A description longer than 50 characters: the name padded to 50, then a tail that falls as the
// record number grows, so that an order by the whole text differs from one by its first 50.
std::string popis(const std::string& name, int i) {
  std::string head = t1250("Popis: ") + name.substr(0, name.find(' '));
  head.resize(50, '.');
  return head + " #" + std::to_string(100000 - i);
}

void make_items(const std::string& path) {
  auto t = dbf::Table::create(path, {{"KOD", 'C', 6}, {"NAZOV", 'C', 30}, {"SUMA", 'N', 12, 2},
                                     {"DATUM", 'D', 8}, {"AKTIV", 'L', 1}, {"POZN", 'M', 4},
                                     {"KODIK", 'C', 8}, {"DATIK", 'D', 8}, {"CASIK", 'C', 8},
                                     {"POPIS", 'C', 80}});
  const char* stems[] = {"Čerpadlo", "Ventil", "Šrób", "Ložisko", "Žiarovka", "Ťahadlo", "Rúra", "Kábel"};
  const int32_t day = dbf::julian_day(2026, 1, 1);
  for (int i = 1; i <= kRecords; ++i) {
    char kod[8];
    std::snprintf(kod, sizeof kod, "P%05d", i);
    std::string name = t1250(stems[i % 8]) + " " + std::to_string((i * 37) % 1000);
    t->append({dbf::Value::text(kod), dbf::Value::text(name), dbf::Value::number((i % 97) * 12.5),
               dbf::Value::date(day + i % 360), dbf::Value::logical(i % 11 != 0),
               i % 10 == 0 ? dbf::Value::text(t1250("poznámka k položke ") + kod) : dbf::Value::null(),
               dbf::Value::text("DEMO"), dbf::Value::date(day), dbf::Value::text("08:00:00"),
               dbf::Value::text(popis(name, i))});
  }
  runtime::index::TableIndexes ix(*t, &core::run_context());
  ix.create_tag({"kod", "upper(kod)"});
  try {
    ix.create_tag({"nazov", "csx(nazov)"});
  } catch (const std::exception&) {
    ix.create_tag({"nazov", "upper(nazov)"});  // a run without the shell's functions
  }
  ix.create_tag({"datum", "dtos(datum)"});
}

// Opens the items (and the journal) in areas of their own.
bool open_items() {
  auto& areas = core::work_areas();
  if (!areas.used(kItems)) {
    std::string path = host("DMPOLOZ.DBF");
    if (!publics().disk().exists(publics().pathik(1) + "DMPOLOZ.DBF")) make_items(path);
    areas.select(0);
    areas.use(path, {.alias = kItems, .exclusive = !tables::network_installation()});
  }
  if (!areas.used(kJournal)) {
    std::string path = host("DMZMAZ.DBF");
    if (!publics().disk().exists(publics().pathik(1) + "DMZMAZ.DBF"))
      dbf::Table::create(path, {{"KOD", 'C', 6}, {"NAZOV", 'C', 30}, {"SUMA", 'N', 12, 2},
                                {"KODIK", 'C', 8}, {"DATIK", 'D', 8}, {"CASIK", 'C', 8}});
    areas.select(0);
    areas.use(path, {.alias = kJournal, .exclusive = !tables::network_installation()});
  }
  areas.select(kItems);
  return true;
}

QPointer<forms::TotalBox> g_all, g_marked;

// The totals: all records' sums and the marked ones'.
void invent(std::span<const Value> a) {
  bool full = !a.empty() && a[0].logical;
  bool state = a.size() > 1 && a[1].logical;
  auto* area = core::work_areas().find(kItems);
  if (!area) return;
  dbf::Table& t = area->table();
  int suma = t.field_index("SUMA");
  if (full) {
    double all = 0, marked = 0;
    uint32_t at = t.recno();
    for (uint32_t r = 1; r <= t.record_count(); ++r) {
      t.go_to(r);
      all += t.value(suma).as_number();
      if (t.deleted()) marked += t.value(suma).as_number();
    }
    if (at >= 1 && at <= t.record_count()) area->go_to(at);
    vars().set("olsic", Value::numeric(all));
    vars().set("olsio", Value::numeric(marked));
  } else if (!area->eof()) {
    double v = t.value(suma).as_number();
    double marked = number(vars(), "olsio").value_or(0) + (state ? v : -v);
    vars().set("olsio", Value::numeric(marked));
  }
  if (g_all) g_all->set_total(number(vars(), "olsic").value_or(0));
  if (g_marked) g_marked->set_total(number(vars(), "olsio").value_or(0));
}

// uvod: the columns and the totals boxes beside "Celkom" and "Označ.".
void uvod() {
  browse::Mojgrid* g = browse::grduniv();
  if (!g) return;
  g->add_column({t1250("Kód"), "kod", 7, ""}, 'C');
  g->add_column({t1250("Názov"), "nazov", 30, ""}, 'C');
  g->add_column({"Suma", "suma", 12, "999 999.99"}, 'N');
  g->add_column({t1250("Dátum"), "datum", 10, ""}, 'D');
  g->add_column({t1250("Aktív"), "aktiv", 5, ""}, 'L');
  g->add_column({t1250("Poznámka"), "left(pozn, 30)", 30, ""}, 'C');
  // A table made before the description existed has no such column.
  if (auto* area = core::work_areas().find(kItems); area && area->table().field_index("POPIS") >= 0)
    g->add_column({"Popis", "popis", 60, ""}, 'C');
  for (int i = 1; i <= 4; ++i)
    vars().element("robflt4", i, browse::robflt_por()) =
        Value::character(i == 1 ? "kod" : i == 2 ? "nazov" : i == 4 ? "datum" : "/");
  QWidget* box = g->parentWidget();
  QWidget* lp0 = forms::find_named(box, "lp0");
  QWidget* lip0 = forms::find_named(box, "lip0");
  if (lp0 && lip0) {
    g_all = new forms::Textinvt(box);
    g_marked = new forms::Textinvti(box);
    g_all->setGeometry(lp0->geometry().right() + 6, lp0->y(), 120, lp0->height());
    g_marked->setGeometry(lip0->geometry().right() + 6, lip0->y(), 120, lip0->height());
    g_all->show();
    g_marked->show();
  }
  Value on = Value::boolean(true);
  invent(std::span<const Value>(&on, 1));
}

QPointer<forms::Zarnfitform> g_form;

// The deletion mode: the marks become a real deletion when the browse closes. The browse keeps
// the lock of the whole table meanwhile; marks made before it starts are deleted too, so the
// user is asked first when there are any.
bool start_deletion() {
  if (browse::flag(row::kDeletion)) return true;
  auto& areas = core::work_areas();
  areas.select(kItems);
  runtime::workarea::WorkArea::Saved was = areas.current_area().save();
  int marked = forms::marked_count();
  areas.current_area().restore(was);
  if (marked > 0 && mess_box(t1250("vymazať aj označené položky"), t1250("označených: ") + std::to_string(marked), "",
                             "", "", "", 292, "MAZANIE") != 6)
    return false;
  if (!tables::tesklock(true, kItems)) return false;
  browse::set_flag(row::kDeletion, true);
  if (g_form) g_form->register_deletion(kItems);
  return true;
}

// M marks the item for deletion (starting the deletion mode) or takes the mark back, under the
// record lock; E and A open the edit form, whose confirming makes the letter the repeat command.
void vyber(std::span<const Value> a) {
  std::string letter = a.empty() ? "" : upper(trim(a[0].text));
  auto* area = core::work_areas().find(kItems);
  if (!area) return;
  if (letter == "M") {
    if (area->eof() || !start_deletion() || !tables::tesklock(false, kItems)) return;
    dbf::Table& t = area->table();
    if (browse::flag(row::kInventory)) {
      Value args[] = {Value::boolean(false), Value::boolean(!t.deleted())};
      invent(args);
    }
    if (t.deleted()) t.recall();
    else t.mark_deleted();
    if (!t.exclusive() && !t.file_locked()) t.unlock_record(t.recno());
    vars().element("robflt0", browse::robflt_por(), 4) = Value::character("M");
    return;
  }
  if (letter != "E" && letter != "A") return;
  // A written item changes the sum of all; the browse recomputes the totals by itself only in
  // inventory mode, so "Celkom" is brought up to date here otherwise.
  if (edit_item(letter == "A") && !browse::flag(row::kInventory)) {
    Value args[] = {Value::boolean(true), Value::boolean(false)};
    invent(args);
  }
}

// Deletion mode on closing: every marked item goes to the journal, then away.
void dokonc_maz() {
  auto& areas = core::work_areas();
  auto* items = areas.find(kItems);
  auto* journal = areas.find(kJournal);
  if (!items || !journal) return;
  dbf::Table& t = items->table();
  dbf::Table& j = journal->table();
  const int64_t now = core::now_ms();
  if (tables::tesklock(true, kJournal)) {
    for (uint32_t r = 1; r <= t.record_count(); ++r) {
      t.go_to(r);
      if (!t.deleted()) continue;
      j.append({t.value(0), t.value(1), t.value(2), dbf::Value::text(publics().zarn(6).text),
                dbf::Value::date(static_cast<int32_t>(now / expr::kMsPerDay)),
                dbf::Value::text(expr::time_text(now % expr::kMsPerDay))});
    }
    j.unlock_all();
  } else {
    // Nothing leaves the table that the journal did not get.
    return;
  }
  areas.select(kItems);
  forms::dokonc_maz("");
}

void dm_browse() {
  open_items();
  browse::declare_descriptor(1, 7);
  auto p = [](int r) -> Value& { return vars().element("pomocne_ro", r, 1); };
  p(row::kBaseTag) = Value::character("kod");
  p(row::kPrintCode) = Value::numeric(1);
  p(row::kCommands) = Value::character("EAM");
  p(row::kGoToColumn) = Value::numeric(2);
  p(row::kAlias) = Value::character(kItems);
  p(row::kInterval) = Value::character("suma");
  p(row::kIntervalText) = Value::character(t1250("suma položky"));
  vars().element("robflt0", 1, 1) = Value::numeric(
      core::work_areas().find(kItems)->table().field_index("POPIS") >= 0 ? 7 : 6);
  vars().set("proc_def", Value::character("dmdef"));
  vars().set("proc_grid", Value::character("dmgrid"));
  vars().set("proc_maz", Value::character("dmmaz"));
  auto* area = core::work_areas().find(kItems);
  area->set_order("kod");
  area->go_top();

  forms::Zarnfitform form;
  g_form = &form;
  form.setWindowTitle(ui::qs(t1250("Položky - demo")));
  form.setProperty(core::kHelpTopicProperty, kBrowseTopic);
  browse::Mojgrid* grid = browse::gen_grid(&form, "grdgrid1", 0, 0, {.block = "!aktiv"});
  if (logical(vars(), "dm_mazanie").value_or(false)) start_deletion();
  grid->grid_model()->refresh();
  ui::run_modal(form);
}

}  // namespace

void register_dm_browse(core::ModuleProcedures& procs) {
  procs.add("dm_browse", [] { dm_browse(); });
  procs.add("dm_polozky", [] { return Value::boolean(open_items()); });
  procs.add("dmgrid.uvod", [] { uvod(); });
  procs.add("dmgrid.invent", [](std::span<const Value> a) { invent(a); });
  procs.add("dmdef.vyber", [](std::span<const Value> a) { vyber(a); });
  procs.add("dmmaz.dokonc_maz", [] { dokonc_maz(); });
  register_dm_item_form(procs);
}

}  // namespace zarn::demo
