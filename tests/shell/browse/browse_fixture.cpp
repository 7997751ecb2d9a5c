#include "tests/shell/browse/browse_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "runtime/dbf/table.h"
#include "runtime/ui/key_map.h"
#include "shell/browse/browse_keys.h"
#include "shell/browse/descriptor.h"
#include "shell/browse/gen_grid.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/util/text.h"

namespace browse_test {

using runtime::dbf::Value;
using zarn::publics;

namespace {

Browse* g_current = nullptr;

void register_module() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& procs = zarn::core::procedures();
  auto log = [](const std::string& s) {
    if (g_current) g_current->log += s + " ";
  };
  procs.add("tstdef.vyber", [log](std::span<const zarn::Value> a) {
    std::string letter = a.empty() ? "?" : a[0].text;
    log("vyber:" + letter);
    // A confirmed edit makes E the repeat command; a cancelled one leaves none.
    if (letter == "E") publics().vars.element("robflt0", 1, 4) = zarn::Value::character("E");
  });
  procs.add("tstgrid.invent", [log](std::span<const zarn::Value> a) {
    std::string s = "invent:";
    for (const auto& v : a) s += v.logical ? "T" : "F";
    log(s);
  });
  // The module's uvod adds the columns to the grid being built.
  procs.add("tstgrid.uvod", [] {
    zarn::browse::Mojgrid* g = zarn::browse::grduniv();
    g->add_column({zarn::t1250("Kód"), "kod", 5, ""});
    g->add_column({"Cena", "cena", 8, ""});
  });
  procs.add("tlac", [log] { log("tlac"); });
}

}  // namespace

Browse::Browse(const BrowseSetup& s) : path(dir.file("cennik.dbf")) {
  register_module();
  g_current = this;
  {
    std::vector<runtime::dbf::FieldSpec> fields{{"KOD", 'C', 3}, {"CENA", 'N', 6, 0}};
    if (s.sum_rows) fields.push_back({"SUCET_RIAD", 'L', 1});
    auto t = runtime::dbf::Table::create(path, fields);
    for (int i = 1; i <= s.records; ++i) {
      std::vector<Value> v{Value::text("K0" + std::to_string(i)), Value::number(i * 10)};
      if (s.sum_rows) v.push_back(Value::logical(i == 3 || i == 4));
      t->append(v);
      if (s.marked.find(char('0' + i)) != std::string::npos) t->mark_deleted();
    }
  }
  auto& areas = zarn::core::work_areas();
  areas.select(0);
  areas.use(path, {.alias = "CENNIK", .exclusive = false});
  areas.current_area().go_top();
  zarn::browse::declare_descriptor(1, 4);
  auto& vars = publics().vars;
  vars.element("pomocne_ro", zarn::browse::row::kCommands, 1) = zarn::Value::character(s.commands);
  vars.element("pomocne_ro", zarn::browse::row::kAlias, 1) = zarn::Value::character("CENNIK");
  vars.element("pomocne_ro", zarn::browse::row::kPrintCode, 1) = zarn::Value::numeric(1);
  vars.element("robflt0", 1, 1) = zarn::Value::numeric(2);
  vars.set("proc_def", zarn::Value::character("tstdef"));
  vars.set("proc_grid", zarn::Value::character("tstgrid"));
  // Closing the browse keeps the tables open, so that the case can read them after Esc.
  vars.set("proc_koniec", zarn::Value::numeric(1));
  zarn::MessBoxSeam::reset();
  zarn::MessBoxSeam::record(true);

  form = std::make_unique<zarn::forms::Zarnfitform>();
  form->resize(600, 400);
  grid = zarn::browse::gen_grid(form.get(), s.grid_name, 0, 0, {.block = s.block, .start_column = 1, .edit_look = s.edit_look});
  vars.element("pomocne_ro", zarn::browse::row::kDeletion, 1) = zarn::Value::boolean(s.deletion);
  log.clear();
  if (s.show) {
    form->show();
    QApplication::processEvents();
    grid->grid_model()->refresh();
    grid->view()->setFocus();
    QApplication::processEvents();
  }
}

Browse::~Browse() {
  g_current = nullptr;
  form.reset();
  zarn::core::work_areas().close_all();
  zarn::MessBoxSeam::record(false);
  zarn::MessBoxSeam::reset();
  for (const char* name : {"robflt0", "robflt1", "robflt2", "robflt3", "robflt4", "pomocne_ro",
                           "robflt_poc", "robflt_por", "proc_def", "proc_grid", "proc_koniec", "co",
                           "presmer_esc"})
    if (publics().vars.defined(name)) publics().vars.release(name);
  zarn::ui::KeyTrap::instance().map().clear_all();
}

std::string Browse::marks() {
  auto* a = zarn::core::work_areas().find("CENNIK");
  if (!a) return "closed";
  auto& t = a->table();
  uint32_t at = t.recno();
  std::string m;
  for (uint32_t r = 1; r <= t.record_count(); ++r) {
    t.go_to(r);
    m += t.deleted() ? "*" : ".";
  }
  if (at >= 1 && at <= t.record_count()) a->go_to(at);
  else if (!m.empty()) {
    a->go_bottom();
    a->skip(1);
  }
  return m;
}

uint32_t Browse::recno() {
  auto* a = zarn::core::work_areas().find("CENNIK");
  if (!a) return 0;
  return a->eof() ? 0 : a->recno();
}

void Browse::key(const char* name) {
  auto combo = zarn::ui::parse_key(name);
  ASSERT_TRUE(combo.has_value()) << name;
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid->view();
  QTest::keyClick(target, combo->key(), combo->keyboardModifiers());
  QApplication::processEvents();
}

}  // namespace browse_test
