// F6 and F7 through their dialogs against what python3-dbf reads from the same table, and the
// column choice ktstl and rovnake.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <sstream>

#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/wait_window.h"
#include "shell/browse/descriptor.h"
#include "shell/core/private_variables.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/util/text.h"
#include "tests/support/child_process.h"
#include "tests/shell/search/search_fixture.h"

namespace search_test {
namespace {

using zarn::publics;

std::string python_dbf(const std::string& script) {
  ChildResult r = run_child("/usr/bin/python3", {"-c", script});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  return r.out;
}

// The boxes t1.. of a statistics dialog, one line each.
std::string rows_of(QDialog& form, int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) out += box_text(form, ("t" + std::to_string(i)).c_str()) + "\n";
  return out;
}

void save_picture(QWidget& form, const char* name) {
  form.grab().save(QString(ZARN_BIN_DIR "/../test-artifacts/") + name);
}

struct F6Case {
  const char* what;
  const char* order;
  const char* filter;   // in the expression language
  const char* py_test;  // the same rule for python3-dbf, on a record r
  const char* marked;
  uint32_t at;  // 0: at the end of the file
};

void PrintTo(const F6Case& c, std::ostream* os) { *os << c.what; }

class F6Statistics : public ::testing::TestWithParam<F6Case> {};

TEST_P(F6Statistics, CountsAsAnotherReaderCountsThem) {
  const F6Case& c = GetParam();
  SearchSetup setup;
  setup.order = c.order;
  setup.filter = c.filter;
  setup.marked = c.marked;
  SearchBrowse b(setup);
  // The table's name is shown as the shell names it: on drive D, where its directory is mapped.
  runtime::disk::DriveMap drives;
  drives.map_drive('D', b.dir.path());
  publics().set_disk(drives);
  if (c.at) b.area().go_to(c.at);
  else {
    b.area().go_bottom();
    b.area().skip(1);
  }
  b.grid->grid_model()->follow();
  b.to_column(3);
  if (!c.at) {
    b.area().go_bottom();
    b.area().skip(1);
  }
  std::string shown;
  zarn::ui::ModalScript::push([&](QDialog& form) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Štatistika súboru"));
    shown = rows_of(form, 7);
    save_picture(form, "search_f6.png");
    keys({"Space"});
  });
  b.key("F6");
  EXPECT_EQ(zarn::ui::ModalScript::pending(), 0);
  EXPECT_EQ(b.recno(), c.at) << "counting leaves the pointer where it stood";

  // python3-dbf: all records, those passing the rule sorted by the order's key, the marked ones.
  std::string py = python_dbf(std::string("import dbf\n"
                                          "t = dbf.Table('") + b.path + "', codepage='cp1250')\n"
                              "t.open()\n"
                              "at = " + std::to_string(c.at) + "\n"
                              "rows = [r for r in t if " + c.py_test + "]\n"
                              "rows.sort(key=lambda r: r.kod if '" + c.order + "' == 'KOD' else dbf.recno(r))\n"
                              "nums = [dbf.recno(r) + 1 for r in rows]\n"
                              "print(len(t)); print(len(rows))\n"
                              "print(nums.index(at) + 1 if at in nums else 0); print(at)\n"
                              "print(sum(1 for r in rows if dbf.is_deleted(r)))\n");
  std::istringstream in(py);
  std::string expected;
  for (std::string line; std::getline(in, line);) expected += line + "\n";
  EXPECT_EQ(shown, "D:\\SKLAD.DBF\n" + expected + "cena\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, F6Statistics,
    ::testing::Values(F6Case{"natural, all", "", "", "True", "25", 4},
                      F6Case{"filter and order", "KOD", "CENA > 15", "r.cena > 15", "245", 6},
                      F6Case{"order with FOR", "AKT_LACNE", "", "r.aktiv and r.cena < 100", "16", 6},
                      F6Case{"at the end of the file", "KOD", "CENA > 15", "r.cena > 15", "2", 0}));

TEST(F7LastChange, ShowsTheAuditFieldsAsAnotherReaderReadsThem) {
  SearchBrowse b;
  b.area().go_to(4);
  b.grid->grid_model()->follow();
  std::string shown;
  zarn::ui::ModalScript::push([&](QDialog& form) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Posledná zmena"));
    shown = rows_of(form, 3);
    for (QLineEdit* box : form.findChildren<QLineEdit*>()) EXPECT_FALSE(box->isEnabled());
    save_picture(form, "search_f7.png");
    keys({"Esc"});
  });
  b.key("F7");
  EXPECT_EQ(zarn::ui::ModalScript::pending(), 0);
  std::string py = python_dbf("import dbf\nt = dbf.Table('" + b.path + "')\nt.open()\nr = t[3]\n"
                              "print(r.kodik.strip()); print(r.datik.strftime('%d.%m.%Y')); print(r.casik.strip())\n");
  EXPECT_EQ(shown, py);
}

// Outside the grid the column is typed into ktstl: 0 and a number above the columns are refused
// with a note and the dialog stays; a valid one opens the search of that column.
TEST(ColumnChoice, KtstlRefusesWhatIsNoColumnAndSearchesTheOneTyped) {
  SearchBrowse b;
  auto* elsewhere = new QLineEdit(b.form.get());
  elsewhere->show();
  elsewhere->setFocus();
  QApplication::processEvents();
  std::vector<std::string> notes;
  zarn::ui::ModalScript::push([&](QDialog& form) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.objectName(), "ktstl");
    save_picture(form, "search_ktstl.png");
    for (const char* typed : {"0", "9", "2"}) {
      form.findChild<QLineEdit*>("t1")->setFocus();
      QApplication::processEvents();
      type(typed);
      keys({"Home", "Space"});
      notes.push_back(zarn::ui::wait_window_text().toStdString());
      zarn::ui::clear_wait_window();
    }
    EXPECT_FALSE(form.isVisible());
  });
  zarn::ui::ModalScript::push([&](QDialog& form) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(box_text(form, "t1"), "Novák") << "column 2, the name";
    type("cyr");
    keys({"Home", "Space"});
  });
  b.key("F5");
  EXPECT_EQ(notes, (std::vector<std::string>{"!! poradové číslo je kladné !!", "!! max stĺpec je 5 !!", ""}));
  EXPECT_EQ(b.recno(), 6u);
  EXPECT_EQ(zarn::ui::ModalScript::pending(), 0);
}

TEST(ColumnChoice, ZrusAndNoActiveColumnTellTheUser) {
  SearchBrowse b;
  auto* elsewhere = new QLineEdit(b.form.get());
  elsewhere->show();
  elsewhere->setFocus();
  QApplication::processEvents();
  zarn::ui::ModalScript::push([&](QDialog& form) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    keys({"Esc", "Space"});
  });
  zarn::MessBoxSeam::answer_next(1);
  zarn::MessBoxSeam::answer_next(1);
  b.key("F5");
  publics().vars.element("pomocne_ro", zarn::browse::row::kActiveColumn, 1) = zarn::Value::numeric(0);
  zarn::core::procedures().call("pomocf5t");
  const auto& boxes = zarn::MessBoxSeam::calls();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].lines[0], zarn::t1250("nie je nič zobrazené"));
  EXPECT_EQ(boxes[0].code, 48);
  EXPECT_EQ(boxes[1].lines[0], zarn::t1250("Žiaden stĺpec nie je aktívny."));
  EXPECT_EQ(boxes[1].code, 64);
  EXPECT_EQ(boxes[1].title, zarn::t1250("Výber, usporiadanie, ..."));
  EXPECT_EQ(zarn::ui::ModalScript::pending(), 0);
  EXPECT_EQ(b.recno(), 1u);
}

// rovnake compares as the search does: a character value by its beginning, case ignored.
TEST(Rovnake, TheCurrentRecordAgainstTheSearchVariables) {
  SearchBrowse b;
  struct Case {
    const char* stt;
    const char* stj;
    zarn::Value stk;
    uint32_t recno;  // 0: at the end of the file
    bool expected;
  } cases[] = {
      {"C", "nazov", zarn::Value::character("nov   "), 1, true},
      {"C", "nazov", zarn::Value::character(zarn::t1250("NOVÁ")), 1, true},
      {"C", "nazov", zarn::Value::character(zarn::t1250("nováčik1")), 5, false},
      {"C", "nazov", zarn::Value::character(""), 2, true},
      {"N", "cena", zarn::Value::numeric(150), 3, true},
      {"Z", "cena", zarn::Value::numeric(150), 4, false},
      {"D", "datum", zarn::Value::date(zarn::expr::julian_day(2024, 1, 5)), 3, true},
      {"L", "aktiv", zarn::Value::character("A"), 2, false},
      {"L", "aktiv", zarn::Value::character("N"), 2, true},
      {"X", "nazov", zarn::Value::character("?"), 2, true},
      {"C", "nazov", zarn::Value::character("nov"), 0, false},
  };
  zarn::core::PrivateVariables scope(publics().vars, {"stt", "stj", "stk"});
  for (const Case& c : cases) {
    publics().vars.set("stt", zarn::Value::character(c.stt));
    publics().vars.set("stj", zarn::Value::character(c.stj));
    publics().vars.set("stk", c.stk);
    if (c.recno) b.area().go_to(c.recno);
    else {
      b.area().go_bottom();
      b.area().skip(1);
    }
    zarn::Value v = zarn::core::procedures().call("rovnake");
    EXPECT_EQ(v.logical, c.expected) << c.stt << " " << c.stj << " on " << c.recno;
  }
}

}  // namespace
}  // namespace search_test
