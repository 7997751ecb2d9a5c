#include "tests/shell/search/search_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "runtime/dbf/table.h"
#include "runtime/expr/value.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/browse/descriptor.h"
#include "shell/browse/gen_grid.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/search/search_commands.h"
#include "shell/util/text.h"

namespace search_test {

using runtime::dbf::Value;
using zarn::publics;

namespace {

SearchSetup g_setup;

struct Row {
  const char* kod;
  const char* nazov;
  double cena;
  int y, m, d;
  bool aktiv;
};
const Row kRows[] = {
    {"K01", "Novák", 10, 2024, 1, 5, true},     {"K02", "Brezina", 20, 2024, 2, 1, false},
    {"K03", "NOVÝ DOM", 150, 2024, 1, 5, true}, {"K04", "Adam", 30, 2024, 3, 10, true},
    {"K05", "nováčik", 200, 2024, 4, 1, false}, {"K06", "Cyril", 20, 2024, 2, 1, true},
};

// The index tags of SKLAD: the columns' own, tags with FOR conditions, and one whose key does
// not hold the name column.
const runtime::index::TagDefinition kTags[] = {
    {"KOD", "KOD"},
    {"NAZOV", "UPPER(NAZOV)"},
    {"CENA", "CENA"},
    {"ZLY", "DTOS(DATUM)"},
    {"NAZ_AKT", "UPPER(NAZOV)", "AKTIV"},
    {"AKT_ALEBO", "KOD", "AKTIV .OR. CENA > 100"},
    {"AKT_LACNE", "KOD", "AKTIV .AND. CENA < 100"},
    {"OZN", "KOD", "DELETED()"},
    {"NAZ_CSX", "CSX(NAZOV)"},
};

// The collation key of the tests: the text in upper case (the real one is the shell's csx).
void upper_key(zarn::expr::Context&, std::span<const zarn::Value> args, zarn::Value& out) {
  out.set_text(zarn::upper(args[0].text));
}

void register_module() {
  static bool done = false;
  if (done) return;
  done = true;
  zarn::search::register_search_procedures();
  if (!zarn::core::run_functions().find("csx")) zarn::core::run_functions().add("csx", 1, 1, upper_key);
  auto& procs = zarn::core::procedures();
  procs.add("srchgrid.uvod", [] {
    zarn::browse::Mojgrid* g = zarn::browse::grduniv();
    g->add_column({zarn::t1250("Kód"), "kod", 5, ""}, 'C');
    g->add_column({zarn::t1250("Názov"), "nazov", 12, ""}, 'C');
    g->add_column({"Cena", "cena", 9, "99999.99"}, 'N');
    g->add_column({zarn::t1250("Dátum"), "datum", 10, ""}, 'D');
    g->add_column({zarn::t1250("Aktív"), "aktiv", 3, ""}, 'L');
    for (int i = 1; i <= 5; ++i)
      publics().vars.element("robflt4", i, 1) = zarn::Value::character(g_setup.tags[size_t(i - 1)]);
    publics().vars.element("robflt3", 2, 1) = zarn::Value::character(zarn::t1250("Názov tovaru"));
  });
}

}  // namespace

void provide_csxf5(bool on) {
  if (on) zarn::core::run_functions().add("csxf5", 1, 1, upper_key);
  else zarn::core::run_functions().remove("csxf5");
}

SearchBrowse::SearchBrowse(const SearchSetup& s) : path(dir.file("sklad.dbf")) {
  register_module();
  g_setup = s;
  {
    auto t = runtime::dbf::Table::create(path, {{"KOD", 'C', 3},
                                                {"NAZOV", 'C', 12},
                                                {"CENA", 'N', 8, 2},
                                                {"DATUM", 'D'},
                                                {"AKTIV", 'L'},
                                                {"KODIK", 'C', 8},
                                                {"DATIK", 'D'},
                                                {"CASIK", 'C', 8}});
    int i = 0;
    for (const Row& r : kRows) {
      ++i;
      t->append({Value::text(zarn::t1250(r.kod)), Value::text(zarn::t1250(r.nazov)), Value::number(r.cena),
                 Value::date(int32_t(zarn::expr::julian_day(r.y, r.m, r.d))), Value::logical(r.aktiv),
                 Value::text("U0" + std::to_string(i)), Value::date(int32_t(zarn::expr::julian_day(2025, 6, i))),
                 Value::text("10:0" + std::to_string(i) + ":00")});
      if (s.marked.find(char('0' + i)) != std::string::npos) t->mark_deleted();
    }
  }
  auto& areas = zarn::core::work_areas();
  areas.select(0);
  auto& a = areas.use(path, {.alias = "SKLAD"});
  for (const auto& tag : kTags) a.indexes().create_tag(tag);
  if (s.order.empty()) a.set_natural_order();
  else a.set_order(s.order);
  if (!s.filter.empty()) a.set_filter(s.filter);
  a.go_top();
  zarn::browse::declare_descriptor(1, 5);
  auto& vars = publics().vars;
  vars.element("pomocne_ro", zarn::browse::row::kCommands, 1) = zarn::Value::character("E");
  vars.element("pomocne_ro", zarn::browse::row::kAlias, 1) = zarn::Value::character("SKLAD");
  vars.element("robflt0", 1, 1) = zarn::Value::numeric(5);
  vars.set("proc_grid", zarn::Value::character("srchgrid"));
  vars.set("proc_koniec", zarn::Value::numeric(1));
  zarn::MessBoxSeam::reset();
  zarn::MessBoxSeam::record(true);
  form = std::make_unique<zarn::forms::Zarnfitform>();
  form->resize(700, 400);
  grid = zarn::browse::gen_grid(form.get(), "grdgrid1", 0, 0);
  vars.element("pomocne_ro", zarn::browse::row::kGoToColumn, 1) = zarn::Value::numeric(s.go_to_column);
  if (s.show) {
    form->show();
    QApplication::processEvents();
    grid->grid_model()->refresh();
    grid->view()->setFocus();
    QApplication::processEvents();
  }
  zarn::ui::clear_wait_window();
}

SearchBrowse::~SearchBrowse() {
  form.reset();
  zarn::core::work_areas().close_all();
  zarn::MessBoxSeam::record(false);
  zarn::MessBoxSeam::reset();
  zarn::ui::ModalScript::clear();
  zarn::ui::clear_wait_window();
  for (const char* name : {"robflt0", "robflt1", "robflt2", "robflt3", "robflt4", "pomocne_ro", "robflt_poc",
                           "robflt_por", "proc_grid", "proc_koniec", "cozadane"})
    if (publics().vars.defined(name)) publics().vars.release(name);
  zarn::ui::KeyTrap::instance().map().clear_all();
}

runtime::workarea::WorkArea& SearchBrowse::area() { return *zarn::core::work_areas().find("SKLAD"); }

uint32_t SearchBrowse::recno() { return area().eof() ? 0 : area().recno(); }

void SearchBrowse::to_column(int column) {
  grid->view()->setFocus();
  grid->set_active_column(column);
  QApplication::processEvents();
}

void SearchBrowse::key(const char* name) {
  auto combo = zarn::ui::parse_key(name);
  ASSERT_TRUE(combo.has_value()) << name;
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid->view();
  QTest::keyClick(target, combo->key(), combo->keyboardModifiers());
  QApplication::processEvents();
}

std::string SearchBrowse::shown() {
  auto& a = area();
  auto saved = a.save();
  std::string out;
  for (a.go_top(); !a.eof(); a.skip(1)) out += std::to_string(a.recno());
  a.restore(saved);
  return out;
}

void keys(const std::vector<std::string>& names) {
  for (const auto& n : names) {
    auto combo = zarn::ui::parse_key(n);
    ASSERT_TRUE(combo.has_value()) << n;
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no focus for " << n;
    QTest::keyClick(target, combo->key(), combo->keyboardModifiers());
    QApplication::processEvents();
  }
}

void type(const std::string& utf8) {
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  // QTest knows keys only for ASCII characters; the others arrive as text, as a keyboard
  // layout with them gives them.
  for (QChar ch : QString::fromUtf8(utf8.c_str())) {
    if (ch.unicode() < 128) QTest::keyClick(target, ch.toLatin1());
    else QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  QApplication::processEvents();
}

std::string box_text(QWidget& form, const char* name) {
  auto* box = form.findChild<QLineEdit*>(name);
  if (!box) return "<none>";
  return box->text().trimmed().toStdString();
}

}  // namespace search_test
