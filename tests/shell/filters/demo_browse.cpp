#include "tests/shell/filters/demo_browse.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <memory>
#include <sstream>

#include "runtime/disk/drive_map.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "runtime/workarea/work_areas.h"
#include "shell/browse/browse_keys.h"
#include "shell/browse/descriptor.h"
#include "shell/browse/mojgrid.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/filters/pomocf1t.h"
#include "shell/mainwin/module_loader.h"
#include "shell/tables/maintenance_session.h"
#include "tests/support/child_process.h"

namespace filters_test {
namespace {

std::unique_ptr<zarn::core::ModuleProcedures> g_module;

}  // namespace

DemoBrowse::DemoBrowse(bool network) : inst_(tmp_.path()) {
  runtime::disk::DriveMap drives;
  drives.map_drive('C', tmp_.path());
  drives.map_drive('P', ZARN_BIN_DIR);
  zarn::Installation installation;
  if (network) installation.kind = zarn::Installation::Kind::kNetwork;
  zarn::tables::start_maintenance_session(installation, drives);
  zarn::tables::enter_company("FIRMA", "WORK");
  zarn::browse::register_browse_procedures();
  zarn::filters::register_filter_procedures();
  const auto& module = zarn::mainwin::load_module(zarn::publics().disk(), "P:\\", "DM");
  g_module = std::make_unique<zarn::core::ModuleProcedures>(module.code);
  module.entry(*g_module);
  auto& vars = zarn::publics().vars;
  vars.set("app_name", zarn::Value::character("DM"));
  // Closing the browse keeps its tables open, so that the case reads them afterwards.
  vars.set("proc_koniec", zarn::Value::numeric(1));
  zarn::core::procedures().call("dm_polozky");
  zarn::MessBoxSeam::reset();
  zarn::MessBoxSeam::record(true);
}

DemoBrowse::~DemoBrowse() {
  zarn::ui::ModalScript::clear();
  zarn::core::work_areas().close_all();
  g_module.reset();
  zarn::MessBoxSeam::record(false);
  zarn::MessBoxSeam::reset();
  zarn::ui::KeyTrap::instance().map().clear_all();
}

void DemoBrowse::run(const std::function<void(QDialog& browse)>& in_browse) {
  zarn::ui::ModalScript::push([&](QDialog& form) {
    // The keys of the browse as its activation binds them.
    zarn::browse::onkeylab(true);
    in_browse(form);
    // Esc leaves the browse as the user leaves it.
    QApplication::setActiveWindow(&form);
    key("Esc");
    EXPECT_FALSE(form.isVisible()) << "Esc closed the browse";
  });
  zarn::core::procedures().call("dm_browse");
  EXPECT_EQ(zarn::ui::ModalScript::pending(), 0)
      << "a dialog that the case waited for did not open";
  zarn::ui::ModalScript::clear();
}

void DemoBrowse::menu(int column, char letter, std::vector<zarn::ui::ModalScript::Script> then) {
  zarn::browse::Mojgrid* grid = zarn::browse::grid_of(zarn::browse::robflt_por());
  ASSERT_NE(grid, nullptr);
  grid->set_active_column(column);
  QApplication::setActiveWindow(grid->window());
  grid->view()->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(grid->view()->hasFocus()) << "F1 goes to the grid";
  zarn::ui::ModalScript::push([letter](QDialog& qqq) {
    EXPECT_EQ(qqq.objectName(), "qqq");
    QTest::keyClick(&qqq, letter);
  });
  for (auto& script : then) zarn::ui::ModalScript::push(std::move(script));
  key("F1");
}

void DemoBrowse::key(const char* name) {
  auto combo = zarn::ui::parse_key(name);
  ASSERT_TRUE(combo.has_value()) << name;
  QTest::keyClick(QApplication::focusWidget(), combo->key(), combo->keyboardModifiers());
  QApplication::processEvents();
}

void DemoBrowse::type(const std::string& utf8) {
  // Letters outside ASCII (Š, Ó) as a keyboard layout gives them: a key event with its text.
  for (QChar c : QString::fromUtf8(utf8.c_str())) {
    QWidget* w = QApplication::focusWidget();
    if (c.unicode() < 128) {
      QTest::keyClick(w, c.toLatin1());
      continue;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
  }
  QApplication::processEvents();
}

runtime::workarea::WorkArea& DemoBrowse::area() {
  return *zarn::core::work_areas().find("DMPOLOZ");
}

std::set<uint32_t> DemoBrowse::marked() {
  runtime::dbf::Table& t = area().table();
  std::set<uint32_t> s;
  for (uint32_t r = 1; r <= t.record_count(); ++r) {
    t.go_to(r);
    if (t.deleted()) s.insert(r);
  }
  return s;
}

void DemoBrowse::recall_all() {
  runtime::dbf::Table& t = area().table();
  for (uint32_t r = 1; r <= t.record_count(); ++r) {
    t.go_to(r);
    if (t.deleted()) t.recall();
  }
}

void DemoBrowse::write_name(uint32_t recno, const std::string& name_1250) {
  runtime::dbf::Table& t = area().table();
  t.go_to(recno);
  t.replace(t.field_index("NAZOV"), runtime::dbf::Value::text(name_1250));
}

std::string DemoBrowse::table_path() const {
  return zarn::publics().disk().host_path(zarn::publics().pathik(1) + "DMPOLOZ.DBF").string();
}

std::set<uint32_t> DemoBrowse::python_selects(const std::string& rule, const std::string& text) {
  const std::string program =
      "import sys, dbf, datetime\n"
      "t = dbf.Table(sys.argv[1], codepage='cp1250')\n"
      "t.open(dbf.READ_ONLY)\n"
      "for i, r in enumerate(t):\n"
      "    if " +
      rule +
      ":\n"
      "        print(i + 1)\n";
  ChildResult r = run_child("/usr/bin/python3", {"-c", program, table_path(), text});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  std::set<uint32_t> s;
  std::istringstream in(r.out);
  for (uint32_t n; in >> n;) s.insert(n);
  return s;
}

std::string describe(const std::set<uint32_t>& s) {
  std::ostringstream o;
  o << s.size() << " records:";
  int n = 0;
  for (uint32_t r : s) {
    if (++n > 12) {
      o << " ...";
      break;
    }
    o << " " << r;
  }
  return o.str();
}

std::vector<uint32_t> shown(runtime::workarea::WorkArea& a) {
  const uint32_t at = a.eof() ? 0 : a.recno();
  std::vector<uint32_t> out;
  for (a.go_top(); !a.eof(); a.skip(1)) out.push_back(a.recno());
  if (at) a.go_to(at);
  return out;
}

}  // namespace filters_test
