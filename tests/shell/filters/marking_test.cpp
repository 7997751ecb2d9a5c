// Marking on the demo browse through the real menu and entry dialog, typed with keys, against
// the records python3-dbf selects from the table by the same rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "runtime/dbf/table.h"
#include "runtime/ui/forms.h"
#include "shell/browse/descriptor.h"
#include "shell/browse/mojgrid.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/util/text.h"
#include "tests/shell/filters/demo_browse.h"

namespace filters_test {
namespace {

// Demo columns: 1 kod C6, 2 nazov C30, 3 suma N "999 999.99", 4 datum D, 5 aktiv L, 7 popis C80.
struct Step {
  int column;
  char letter;  // the menu button's access letter
  std::vector<std::string>
      fields;  // typed into the entry dialog's fields, in order; none: no dialog
};

struct MarkCase {
  const char* name;
  std::vector<Step> steps;
  const char* rule;  // Python over the record r: the records that end up marked
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

// Types each field's text into the dialog (Tab between fields), then Home to OK and Space on it.
zarn::ui::ModalScript::Script entry(const std::vector<std::string>& fields) {
  return [fields](QDialog& fff) {
    EXPECT_EQ(fff.objectName(), "fff");
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) DemoBrowse::key("Tab");
      DemoBrowse::type(fields[i]);
    }
    DemoBrowse::key("Home");
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "ok");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  };
}

class Marking : public ::testing::TestWithParam<MarkCase> {};

TEST_P(Marking, MarksWhatPythonDbfSelects) {
  const MarkCase& c = GetParam();
  DemoBrowse demo;
  demo.run([&](QDialog&) {
    for (const Step& s : c.steps) {
      std::vector<zarn::ui::ModalScript::Script> then;
      if (!s.fields.empty()) then.push_back(entry(s.fields));
      demo.menu(s.column, s.letter, then);
    }
  });
  std::set<uint32_t> expected = demo.python_selects(c.rule);
  EXPECT_FALSE(expected.empty()) << "a rule that selects nothing shows nothing";
  EXPECT_EQ(describe(demo.marked()), describe(expected));
  EXPECT_EQ(demo.marked(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    DemoTable, Marking,
    ::testing::Values(
        MarkCase{"TextBeginsWith", {{1, 'P', {"p001"}}}, "r.kod.upper().startswith('P001')"},
        MarkCase{"NumberInterval",
                 {{3, 'P', {"000100.00", "000200.00"}}},
                 "100 <= round(r.suma, 2) <= 200"},
        MarkCase{"DateInterval",
                 {{4, 'P', {"01022026", "15022026"}}},
                 "datetime.date(2026, 2, 1) <= r.datum <= datetime.date(2026, 2, 15)"},
        MarkCase{"LogicalNo", {{5, 'P', {"N"}}}, "not r.aktiv"},
        MarkCase{"PatternOfCharacters",
                 {{1, 'N', {"P0?1?0"}}},
                 "r.kod[0:2] == 'P0' and r.kod[3] == '1' and r.kod[5] == '0'"},
        MarkCase{"SubstringOfALongColumn", {{7, 'C', {"ŠRÓB"}}}, "'ŠRÓB' in r.popis.upper()"},
        MarkCase{"LogicalSubstringYes", {{5, 'C', {"A"}}}, "r.aktiv"},
        // Narrowing after marking all: only the records beginning with the entry stay.
        MarkCase{"NarrowingAfterAll",
                 {{1, 'O', {}}, {1, 'Z', {}}, {1, 'P', {"P0010"}}},
                 "r.kod.startswith('P0010')"},
        MarkCase{"NarrowingLogicalSubstringN",
                 {{1, 'O', {}}, {5, 'Z', {}}, {5, 'C', {"N"}}},
                 "not r.aktiv"},
        MarkCase{"InvertAfterInterval",
                 {{3, 'P', {"000100.00", "000200.00"}}, {1, 'E', {}}},
                 "not (100 <= round(r.suma, 2) <= 200)"},
        MarkCase{"WideningAddsToTheMarks",
                 {{1, 'P', {"P001"}}, {5, 'P', {"N"}}},
                 "r.kod.startswith('P001') or not r.aktiv"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Marking, CancelUnmarksAllAndSwitchesInventoryOff) {
  DemoBrowse demo;
  demo.run([&](QDialog&) {
    demo.menu(1, 'O');
    EXPECT_EQ(demo.marked().size(), demo.area().table().record_count());
    zarn::browse::set_flag(zarn::browse::row::kInventory, true);
    demo.menu(1, 'R');
    EXPECT_FALSE(zarn::browse::flag(zarn::browse::row::kInventory));
  });
  EXPECT_TRUE(demo.marked().empty());
}

// What the user types is compared as data: quotes, .OR., ")" and "&" select exactly the record
// whose name is that text, and nothing in it runs.
TEST(Marking, TypedTextIsDataAndRunsNothing) {
  const std::vector<std::string> typed = {"x\") .OR. zlo() .OR. (\"", "O'Neil & [x] .OR. zlo()",
                                          "&zlo", "a) .AND. zlo("};
  int calls = 0;
  for (const std::string& text : typed) {
    DemoBrowse demo;
    zarn::core::procedures().add("zlo", [&calls] {
      ++calls;
      return zarn::Value::boolean(true);
    });
    demo.write_name(7, zarn::t1250(text));
    demo.run([&](QDialog&) { demo.menu(2, 'P', {entry({text})}); });
    zarn::core::procedures().remove("zlo");
    EXPECT_EQ(demo.marked(), (std::set<uint32_t>{7})) << text;
    EXPECT_EQ(demo.python_selects("r.nazov.strip().upper().startswith(sys.argv[2].upper())", text),
              (std::set<uint32_t>{7}))
        << text;
  }
  EXPECT_EQ(calls, 0);
}

TEST(Marking, DeletionModeAsksBeforeAddingMarks) {
  DemoBrowse demo(true);
  zarn::publics().vars.set("dm_mazanie", zarn::Value::boolean(true));
  int konsol_maz = 0;
  zarn::core::procedures().add("dmmaz.konsol_maz", [&konsol_maz] { ++konsol_maz; });
  demo.run([&](QDialog&) {
    zarn::MessBoxSeam::answer_next(7);  // "Nie": nothing marked
    demo.menu(1, 'O');
    EXPECT_TRUE(demo.marked().empty());
    zarn::MessBoxSeam::answer_next(6);
    demo.menu(1, 'O');
    EXPECT_EQ(demo.marked().size(), demo.area().table().record_count());
    EXPECT_EQ(konsol_maz, 1) << "the module's konsol_maz after the marks it agreed to";
    EXPECT_TRUE(demo.area().table().file_locked()) << "a browse in deletion mode keeps its lock";
    // Cancel in deletion mode answered "Nie": the marks stay, inventory mode is off.
    zarn::browse::set_flag(zarn::browse::row::kInventory, true);
    zarn::MessBoxSeam::answer_next(7);
    demo.menu(1, 'R');
    EXPECT_EQ(demo.marked().size(), demo.area().table().record_count());
    EXPECT_FALSE(zarn::browse::flag(zarn::browse::row::kInventory));
    // Leaving without deleting: the marks go.
    zarn::browse::set_flag(zarn::browse::row::kDeletion, false);
    demo.recall_all();
  });
  zarn::publics().vars.release("dm_mazanie");
  zarn::core::procedures().remove("dmmaz.konsol_maz");
  const auto& calls = zarn::MessBoxSeam::calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0].lines[0], zarn::t1250("vymazať aj novo označené položky"));
  EXPECT_EQ(calls[0].code, 292);
  EXPECT_EQ(calls[0].title, "MAZANIE");
  EXPECT_EQ(calls[2].lines[0], zarn::t1250("zrušiť celé mazanie"));
}

}  // namespace
}  // namespace filters_test

namespace filters_test {
namespace {

// The menu and the interval dialog as the user sees them (pictures in test-artifacts), and "Zruš"
// in the dialog: nothing marked, the browse's repeat command untouched.
TEST(MenuAndDialog, CaptionsTipsAndCancel) {
  DemoBrowse demo;
  std::string repeat_before, repeat_after;
  demo.run([&](QDialog&) {
    repeat_before = zarn::publics().vars.element("robflt0", 1, 4).text;
    zarn::browse::set_flag(zarn::browse::row::kNarrowing, true);
    zarn::browse::Mojgrid* grid = zarn::browse::grid_of(1);
    grid->set_active_column(3);
    QApplication::setActiveWindow(grid->window());
    grid->view()->setFocus();
    zarn::ui::ModalScript::push([](QDialog& qqq) {
      EXPECT_EQ(qqq.windowTitle(), QString::fromUtf8("Filtre a označenia"));
      auto* b7 = qqq.findChild<QPushButton*>("qcb7");
      ASSERT_NE(b7, nullptr);
      EXPECT_EQ(b7->text(), QString::fromUtf8("&ZÚŽENIE OZNAČENIA"));
      EXPECT_EQ(b7->property("comment").toString(), "7");
      EXPECT_EQ(qqq.findChild<QPushButton*>("qcb2")->text(), QString::fromUtf8("PODĽA Z&NAKOV"));
      EXPECT_EQ(
          qqq.findChild<QPushButton*>("qcb11")->toolTip(),
          QString::fromUtf8("... ukončenie bez zmien v usporiadaní a/alebo označení záznamov"));
      qqq.grab().save(ZARN_TEST_ARTIFACTS "/filters-menu.png");
      QTest::keyClick(&qqq, 'P');
    });
    zarn::ui::ModalScript::push([](QDialog& fff) {
      EXPECT_EQ(fff.windowTitle(), "Suma");
      auto* l1 = fff.findChild<QLabel*>("l1");
      ASSERT_NE(l1, nullptr);
      EXPECT_EQ(l1->text(), QString::fromUtf8(">>zužovanie výberu<<"));
      EXPECT_NE(fff.findChild<QWidget*>("quer1002"), nullptr) << "a number takes an interval";
      fff.grab().save(ZARN_TEST_ARTIFACTS "/filters-interval.png");
      DemoBrowse::key("Esc");
      ASSERT_EQ(QApplication::focusWidget()->objectName(), "ne");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
      EXPECT_FALSE(fff.isVisible());
    });
    DemoBrowse::key("F1");
    repeat_after = zarn::publics().vars.element("robflt0", 1, 4).text;
  });
  EXPECT_TRUE(demo.marked().empty());
  EXPECT_EQ(repeat_after, repeat_before);
}

}  // namespace
}  // namespace filters_test

namespace filters_test {
namespace {

// On a network installation another user holds a record: the table lock is refused and
// nothing is marked; once it is free the marking runs and the table is unlocked afterwards.
TEST(Marking, ARefusedTableLockMarksNothing) {
  DemoBrowse demo(true);
  ASSERT_FALSE(demo.area().table().exclusive());
  demo.run([&](QDialog&) {
    {
      // A second open of the file holds a record, as another workstation's would (the locks
      // belong to each open of the file).
      auto other = runtime::dbf::Table::open(demo.table_path(), {.exclusive = false});
      ASSERT_TRUE(other->lock_record(5));
      zarn::MessBoxSeam::answer_next(6);  // stop waiting
      demo.menu(1, 'O');
      EXPECT_TRUE(demo.marked().empty());
    }
    demo.menu(1, 'O');
    EXPECT_EQ(demo.marked().size(), demo.area().table().record_count());
    EXPECT_FALSE(demo.area().table().file_locked()) << "unlocked at the end";
  });
  ASSERT_FALSE(zarn::MessBoxSeam::calls().empty());
  EXPECT_EQ(zarn::MessBoxSeam::calls()[0].lines[0], zarn::t1250("so súborom DMPOLOZ sa pracuje"));
}

// Widening and narrowing flip in the menu, which stays open on its first button; Esc is
// "BEZ ZMIEN".
TEST(Marking, TheMenuStaysOpenForWideningAndNarrowing) {
  DemoBrowse demo;
  demo.run([&](QDialog&) {
    zarn::browse::Mojgrid* grid = zarn::browse::grid_of(1);
    QApplication::setActiveWindow(grid->window());
    grid->view()->setFocus();
    zarn::ui::ModalScript::push([](QDialog& qqq) {
      auto* b7 = qqq.findChild<QPushButton*>("qcb7");
      QTest::keyClick(&qqq, 'Z');
      EXPECT_TRUE(qqq.isVisible());
      EXPECT_TRUE(zarn::browse::flag(zarn::browse::row::kNarrowing));
      EXPECT_EQ(b7->text(), QString::fromUtf8("&ZÚŽENIE OZNAČENIA"));
      EXPECT_EQ(b7->toolTip(),
                QString::fromUtf8("... ďalšie označenia budú už zvolené označenia zužovať"));
      EXPECT_EQ(QApplication::focusWidget(), qqq.findChild<QPushButton*>("qcb1"));
      QTest::keyClick(&qqq, 'Z');
      EXPECT_FALSE(zarn::browse::flag(zarn::browse::row::kNarrowing));
      EXPECT_EQ(b7->text(), QString::fromUtf8("RO&ZŠÍRENIE OZNAČENIA"));
      QTest::keyClick(&qqq, Qt::Key_Escape);
      EXPECT_FALSE(qqq.isVisible());
    });
    DemoBrowse::key("F1");
  });
  EXPECT_TRUE(demo.marked().empty());
}

// The module's hook: with .F. before the menu is shown, with .T. for an operation it added.
TEST(Marking, TheModulesQueryHook) {
  DemoBrowse demo;
  demo.run([&](QDialog&) {
    demo.menu(1, 'B');
    const zarn::Value* v = &zarn::publics().vars.find("dm_query")->value;
    EXPECT_EQ(v->type, zarn::expr::Type::kLogical);
    EXPECT_FALSE(v->logical);
    zarn::core::procedures().call("teskfilt", {zarn::Value::numeric(12)});
    EXPECT_TRUE(zarn::publics().vars.find("dm_query")->value.logical);
  });
  EXPECT_TRUE(demo.marked().empty());
}

}  // namespace
}  // namespace filters_test
