// The demo module's browse as a user works in it: the real module loaded from the program
// directory, its list of items made on first use, the browse form driven with keys, the edit form
// typed into and confirmed, marks, the deletion mode and its journal. python3-dbf reads what was
// written; pictures of each screen go to the test artifacts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/workarea/work_areas.h"
#include "shell/browse/descriptor.h"
#include "shell/browse/mojgrid.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/forms/total_boxes.h"
#include "shell/mainwin/module_loader.h"
#include "tests/shell/errors/company.h"

namespace {

using namespace zarn;

void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A key by its name, typed into whatever has the focus.
void key(const char* name) {
  std::optional<QKeyCombination> combo = ui::parse_key(name);
  ASSERT_TRUE(combo.has_value()) << name;
  // Without a window manager nothing gives a form the activation back after a box it opened.
  if (!QApplication::focusWidget() && ui::active_form()) {
    ui::active_form()->activateWindow();
    QApplication::setActiveWindow(ui::active_form());
  }
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : ui::active_form();
  ASSERT_NE(target, nullptr) << name;
  QTest::keyClick(target, combo->key(), combo->keyboardModifiers());
  settle();
}

// Text typed key by key, letters with diacritics too.
void type(const QString& text) {
  for (QChar ch : text)
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(ch.toUpper().unicode()), QString(ch),
                        Qt::NoModifier);
  settle();
}

uint32_t recno() {
  runtime::workarea::WorkArea* a = core::work_areas().find("DMPOLOZ");
  return a && !a->eof() ? a->recno() : 0;
}

bool deleted(uint32_t r) {
  runtime::dbf::Table& t = core::work_areas().find("DMPOLOZ")->table();
  uint32_t at = t.recno();
  t.go_to(r);
  bool d = t.deleted();
  t.go_to(at);
  return d;
}

void save(QWidget& w, const char* name) {
  w.grab().save(QString(ZARN_TEST_ARTIFACTS "/") + name);
}

// A table as python3-dbf reads it: its record count, then the named fields of each record,
// separated by "|".
std::string read_dbf(const std::string& path, const std::string& fields) {
  const std::string script =
      "import dbf, sys\n"
      "t = dbf.Table(sys.argv[1]); t.open(dbf.READ_ONLY)\n"
      "print(len(t))\n"
      "for r in t: print('|'.join(str(r[f]).strip() for f in sys.argv[2].split(',')))\n";
  ChildResult r = run_child("/usr/bin/python3", {"-c", script, path, fields});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  return r.out;
}

struct DemoModule {
  errors::testing::Company company;
  core::ModuleProcedures scope{"DM"};
  DemoModule() {
    mainwin::load_module(publics().disk(), "P:\\", "DM").entry(scope);
  }
  ~DemoModule() { ui::KeyTrap::instance().map().clear_all(); }
  std::string file(const char* name) { return publics().disk().host_path(std::string("C:\\DATA\\") + name).string(); }
};

TEST(DemoBrowse, MovesEditsMarksAndDeletesWithItsJournal) {
  DemoModule dm;
  std::vector<std::string> seen;
  // 1. The browse: moves, marks, E, A, M into the deletion mode, Esc.
  ui::ModalScript::push([&](QDialog& form) {
    seen.push_back("browse");
    EXPECT_EQ(form.objectName(), "zarnfitform");
    EXPECT_EQ(recno(), 1u);
    save(form, "demo_browse.png");
    key("Down");
    key("Down");
    EXPECT_EQ(recno(), 3u);
    key("PgDn");
    EXPECT_GT(recno(), 10u);
    key("End");
    EXPECT_EQ(recno(), 3000u);
    key("Home");
    EXPECT_EQ(recno(), 1u);
    key("Ins");
    key("Ins");
    EXPECT_TRUE(deleted(1) && deleted(2));
    EXPECT_EQ(recno(), 3u);
    save(form, "demo_browse_marks.png");
    key("E");  // the edit form, script 2; a confirmed edit steps on to the next record
    EXPECT_EQ(recno(), 4u);
    EXPECT_EQ(browse::repeat_command(), "E");
    key("A");  // a new item, script 3
    EXPECT_EQ(recno(), 4u);
    key("M");  // asks whether the two marks go too (answered Áno), marks record 4
    EXPECT_TRUE(browse::flag(browse::row::kDeletion));
    EXPECT_TRUE(deleted(4));
    key("Ins");  // no marking by Ins in the deletion mode
    EXPECT_FALSE(deleted(5));
    save(form, "demo_browse_deletion.png");
    key("Esc");  // closing asks "dokončiť operáciu" (Áno): the journal, then the pack
    seen.push_back(form.isVisible() ? "still open" : "closed");
  });
  // 2. E on record 3: every kind of field typed into, confirmed with Home and the space bar.
  ui::ModalScript::push([&](QDialog& form) {
    seen.push_back("edit");
    save(form, "demo_item_form.png");
    key("Tab");
    type(QString::fromUtf8("Ventil upravený"));
    key("Tab");
    type("125.5");
    key("Tab");
    type("15032026");
    key("Tab");
    key("Space");
    key("Tab");
    type(QString::fromUtf8("nová poznámka"));
    save(form, "demo_item_form_typed.png");
    key("Home");
    key("Space");
  });
  // 3. A: a new item.
  ui::ModalScript::push([&](QDialog&) {
    seen.push_back("new");
    type("N00001");
    key("Tab");
    type(QString::fromUtf8("Nová položka"));
    key("Tab");
    type("10");
    key("Home");
    key("Space");
  });
  MessBoxSeam::answer_next(6);
  MessBoxSeam::answer_next(6);
  core::procedures().call("dm_browse");
  EXPECT_EQ(seen, (std::vector<std::string>{"browse", "edit", "new", "closed"}));
  EXPECT_EQ(ui::ModalScript::pending(), 0);
  ASSERT_EQ(MessBoxSeam::calls().size(), 2u);
  EXPECT_EQ(MessBoxSeam::calls()[0].lines[0], t1250("vymazať aj označené položky"));
  EXPECT_EQ(MessBoxSeam::calls()[1].lines[0], t1250("dokončiť operáciu"));
  core::work_areas().close_all();

  // Three items went into the journal and out of the table; the edited one and the new one are
  // in it as typed, with the audit fields of the write.
  std::string items = read_dbf(dm.file("DMPOLOZ.DBF"), "kod,nazov,suma,datum,aktiv,pozn,kodik");
  EXPECT_EQ(items.substr(0, items.find('\n')), "2998");
  EXPECT_NE(items.find("\nP00003|Ventil upravený|125.5|2026-03-15|"), std::string::npos) << items.substr(0, 300);
  EXPECT_NE(items.find("N00001|Nová položka|10.0|"), std::string::npos);
  std::string journal = read_dbf(dm.file("DMZMAZ.DBF"), "kod,kodik");
  EXPECT_EQ(journal, "3\nP00001|tester\nP00002|tester\nP00004|tester\n");
}

}  // namespace

namespace {

double shown(QWidget& box) {
  QString digits;
  for (QChar c : box.property("text").toString())
    if (c.isDigit() || c == '.' || c == '-') digits += c;
  return digits.toDouble();
}

// "Celkom" follows a written item at once, outside inventory mode too: a new item adds its sum,
// an edited one the difference; a cancelled form changes nothing.
TEST(DemoBrowse, CelkomFollowsAWrittenItem) {
  struct Case {
    const char* what;
    const char* command;
    std::vector<QString> typed;  // the fields from the first on, Tab between them
    bool confirm;
    double delta;
  };
  const std::vector<Case> cases = {
      {"A: a new item of 10, last in the order", "A", {"Z00001", QString::fromUtf8("Nová"), "10"}, true, 10},
      {"E: record 1, 12.50 made 100", "E", {"", "", "100"}, true, 87.5},
      {"E cancelled", "E", {"", "", "555"}, false, 0},
  };
  DemoModule dm;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double before = 0, after = 0;
    ui::ModalScript::push([&](QDialog& form) {
      QWidget* celkom = form.findChild<forms::Textinvt*>();
      ASSERT_NE(celkom, nullptr);
      before = shown(*celkom);
      key(c.command);
      after = shown(*celkom);
      if (c.delta != 0) save(form, "demo_browse_celkom.png");
      key("Esc");
    });
    ui::ModalScript::push([&](QDialog&) {
      for (std::size_t i = 0; i < c.typed.size(); ++i) {
        if (i > 0) key("Tab");
        type(c.typed[i]);
      }
      key(c.confirm ? "Home" : "Esc");
      key("Space");
    });
    core::procedures().call("dm_browse");
    EXPECT_EQ(ui::ModalScript::pending(), 0);
    EXPECT_GT(before, 0);
    EXPECT_DOUBLE_EQ(after - before, c.delta);
  }
  core::work_areas().close_all();
}

}  // namespace
