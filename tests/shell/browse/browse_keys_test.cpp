// The browse keys on a small table, as a table of cases: after the keys, the record pointer, the
// marks of the records, what the module was called with and whether the form is still open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "runtime/ui/key_map.h"
#include "shell/browse/browse_keys.h"
#include "shell/browse/descriptor.h"
#include "shell/browse/toolbar.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/util/text.h"
#include "tests/runtime/dbf/background.h"
#include "tests/support/child_process.h"
#include "tests/shell/browse/browse_fixture.h"

namespace browse_test {
namespace {

struct KeyCase {
  const char* commands;  // pomocne_ro(3)
  bool deletion;
  int records;
  std::vector<const char*> keys;
  uint32_t recno;        // after the keys; 0 at the end of the file
  const char* marks;     // one sign per record
  const char* log;       // module calls and message boxes
  bool open;             // the browse form still shown
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << "'" << c.commands << "'" << (c.deletion ? " deletion" : "") << " " << c.records << " records, keys";
  for (const char* k : c.keys) *os << " " << k;
}

class BrowseKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BrowseKeys, PointerMarksModuleAndForm) {
  const KeyCase& c = GetParam();
  Browse b(BrowseSetup().with(c.commands, c.deletion, c.records));
  if (c.records == 0) zarn::MessBoxSeam::answer_next(1);  // the note on the empty table
  for (const char* k : c.keys) b.key(k);
  std::string log = b.log;
  for (const auto& box : zarn::MessBoxSeam::calls()) log += "box:" + box.lines[2] + " ";
  if (!log.empty()) log.pop_back();
  EXPECT_EQ(b.recno(), c.recno);
  EXPECT_EQ(b.marks(), c.marks);
  EXPECT_EQ(log, zarn::t1250(c.log));
  EXPECT_EQ(b.form->isVisible(), c.open);
}

// Six records, record 2 marked, the pointer on record 1. grdgrid1 is the grid: after E (not A, R,
// D) the browse steps one record on.
INSTANTIATE_TEST_SUITE_P(
    Table, BrowseKeys,
    ::testing::Values(
        KeyCase{"EAMX", false, 6, {}, 1, ".*....", "", true},
        KeyCase{"EAMX", false, 6, {"End"}, 6, ".*....", "", true},
        KeyCase{"EAMX", false, 6, {"End", "Home"}, 1, ".*....", "", true},
        KeyCase{"EAMX", false, 6, {"Down", "Down"}, 3, ".*....", "", true},
        KeyCase{"EAMX", false, 6, {"Ins"}, 2, "**....", "", true},
        KeyCase{"EAMX", false, 6, {"Down", "Ins"}, 3, "......", "", true},
        KeyCase{"EAMX", false, 6, {"End", "Ins"}, 6, ".*...*", "", true},
        KeyCase{"EAMX", true, 6, {"Ins"}, 1, ".*....", "", true},
        KeyCase{"EAMX", false, 6, {"E"}, 2, ".*....", "vyber:E", true},
        KeyCase{"EAMX", false, 6, {"A"}, 1, ".*....", "vyber:A", true},
        KeyCase{"EAM", false, 6, {"E", "Enter"}, 3, ".*....", "vyber:E vyber:E", true},
        KeyCase{"EAM", false, 6, {"Enter"}, 1, ".*....", "", true},
        KeyCase{"EAMX", false, 6, {"E", "Enter"}, 2, ".*....", "vyber:E vyber:X", true},
        KeyCase{"EA", false, 6, {"M", "R", "Q"}, 1, ".*....", "", true},
        KeyCase{"EAMX", false, 6, {"S"}, 1, ".*....", "invent:TT", true},
        KeyCase{"EAMX", false, 6, {"S", "Ins"}, 2, "**....", "invent:TT invent:FT", true},
        KeyCase{"EAMX", false, 6, {"S", "Down", "Ins"}, 3, "......", "invent:TT invent:FF", true},
        KeyCase{"EAMX", false, 6, {"T"}, 1, ".*....", "tlac", true},
        KeyCase{"EAMXY", false, 6, {"Ctrl+PgUp", "Ctrl+PgDn"}, 1, ".*....", "vyber:Y vyber:Z", true},
        KeyCase{"EAMXYI", false, 6, {"Ctrl+Right", "Ctrl+Left"}, 1, ".*....", "vyber:I vyber:J", true},
        KeyCase{"EAMXY", false, 6, {"Ctrl+Right"}, 1, ".*....", "vyber:Y", true},
        KeyCase{"EAMX", false, 6, {"Ctrl+PgUp"}, 1, ".*....", "", true},
        KeyCase{"EAMX", false, 6, {"Esc"}, 1, ".*....", "", false},
        KeyCase{"EAMX", false, 6, {"K"}, 1, ".*....", "", false},
        // An empty table: nothing to modify, copy or delete; A still reaches the module.
        KeyCase{"EARMX", false, 0, {"E"}, 0, "", "box:niet čo modifikovať", true},
        KeyCase{"EARMX", false, 0, {"R"}, 0, "", "box:niet čo kopírovať", true},
        KeyCase{"EARMX", false, 0, {"M"}, 0, "", "box:niet čo mazať", true},
        KeyCase{"EARMX", false, 0, {"A"}, 0, "", "vyber:A", true},
        KeyCase{"EARMX", false, 0, {"Ins", "End", "Home", "Down", "PgDn", "S"}, 0, "", "invent:TT", true}));

TEST(BrowseKeyMap, DeletionModeClearsInsAndTheToolbarShowsTheAllowedCommands) {
  Browse b(BrowseSetup().with("EAM", true));
  zarn::browse::onkeylab(true);
  auto& map = zarn::ui::KeyTrap::instance().map();
  EXPECT_EQ(map.find("Ins"), nullptr);
  ASSERT_NE(map.find("E"), nullptr);
  EXPECT_EQ(map.find("R"), nullptr);
  EXPECT_EQ(map.find("PgDn"), nullptr);
  auto* bar = zarn::browse::nas1();
  ASSERT_NE(bar, nullptr);
  std::string shown;
  for (const char* n : {"nas_e", "nas_a", "nas_r", "nas_d", "nas_m", "nas_q", "nas_o", "nas_x"})
    if (bar->button(n)->isVisibleTo(bar)) shown += std::string(n) + " ";
  EXPECT_EQ(shown, "nas_e nas_a nas_m ");
  EXPECT_TRUE(bar->button("nas_zrus")->isVisibleTo(bar));
  EXPECT_EQ(bar->parentWidget(), b.form.get()) << "a tool window owned by the browse form";

  // Unbound for a dialog: Home and Esc confirm and cancel, the letters do nothing.
  zarn::browse::onkeylab();
  ASSERT_NE(map.find("Esc"), nullptr);
  EXPECT_EQ(map.find("Esc")->name, "ukoncst");
  EXPECT_EQ(map.find("E"), nullptr);
  EXPECT_FALSE(bar->isVisible());
}

TEST(BrowseKeyMap, ADeletedRecordMakesTheBrowseStandOnTheLast) {
  Browse b;
  zarn::core::work_areas().find("CENNIK")->go_to(3);
  zarn::browse::Remembered was = zarn::browse::remember();
  was.recno = 99;  // the module's command removed it
  zarn::browse::navrat(was);
  EXPECT_EQ(b.recno(), 6u);
  EXPECT_EQ(b.grid->grid_model()->current_recno(), 6u);
}

// Marking while another process holds the record: tesklock asks, the user stops waiting, the
// mark stays as it was. Ins steps on anyway; the mark column stays on its row.
TEST(BrowseMarking, AnotherProcessHoldingTheRecordMakesTesklockAsk) {
  Browse b;
  Background holder(bin_path("dbftool"), {"lock", b.path, "--record", "1", "--hold", "30"});
  ASSERT_TRUE(holder.wait_for_line("locked"));
  // Each round of tries ends in the question; 6 stops waiting.
  zarn::MessBoxSeam::answer_next(6);
  b.key("Ins");
  ASSERT_EQ(zarn::MessBoxSeam::calls().size(), 1u);
  EXPECT_EQ(zarn::MessBoxSeam::calls()[0].lines[0], zarn::t1250("so súborom CENNIK sa pracuje"));
  EXPECT_EQ(b.marks(), ".*....");
  EXPECT_EQ(b.recno(), 2u);

  // Record 2 is free: the click in its mark column unmarks it, under its lock.
  QTableView* v = b.grid->view();
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(b.grid->grid_model()->index(1, 0)).center());
  QApplication::processEvents();
  EXPECT_EQ(b.marks(), "......");
  EXPECT_EQ(b.recno(), 2u);
  EXPECT_FALSE(zarn::core::work_areas().find("CENNIK")->table().record_locked(2)) << "unlocked after";

  // Back to record 1, still held: the click asks too.
  zarn::MessBoxSeam::answer_next(6);
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(b.grid->grid_model()->index(0, 0)).center());
  QApplication::processEvents();
  EXPECT_EQ(zarn::MessBoxSeam::calls().size(), 2u);
  EXPECT_EQ(b.marks(), "......");
  holder.kill_now();
}

TEST(BrowseMarking, TheMarkColumnKeepsTheDeletionModeRule) {
  Browse b(BrowseSetup().with("EAM", true));
  QTableView* v = b.grid->view();
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(b.grid->grid_model()->index(0, 0)).center());
  QApplication::processEvents();
  EXPECT_EQ(b.marks(), ".*....");
}

TEST(BrowseDescriptor, CellChangeStoresTheColumnAndRunsGridwhenOnce) {
  Browse b;
  auto& vars = zarn::publics().vars;
  vars.set("gridwhen", zarn::Value::character("olsic = 7"));
  vars.set("olsic", zarn::Value::numeric(0));
  b.key("Right");
  EXPECT_EQ(zarn::browse::active_column(), 2);
  EXPECT_EQ(vars.find("olsic")->value.number, 7);
  EXPECT_EQ(vars.find("gridwhen")->value.text, "");
  vars.release("gridwhen");
}

}  // namespace
}  // namespace browse_test
