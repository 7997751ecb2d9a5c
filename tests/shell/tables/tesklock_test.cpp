// tesklock against another real process: dbftool holds a record or the whole table of a shared
// table while this process asks for locks through the run's work areas.
#include "shell/tables/tesklock.h"

#include <gtest/gtest.h>

#include "runtime/dbf/table.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/util/text.h"
#include "tests/runtime/dbf/background.h"
#include "tests/support/child_process.h"
#include "tests/support/error_number.h"
#include "tests/support/temp_dir.h"

namespace zarn::tables {
namespace {

using runtime::dbf::Table;
using runtime::dbf::Value;

struct SharedTable {
  TempDir dir;
  std::string path = dir.file("kniha.dbf");
  runtime::workarea::WorkAreas& areas = core::work_areas();

  SharedTable() {
    auto t = Table::create(path, {{"CISLO", 'N', 4, 0}});
    for (int i = 1; i <= 8; ++i) t->append({Value::number(i)});
    t.reset();
    areas.select(0);
    areas.use(path, {.alias = "KNIHA", .exclusive = false});
    areas.select(0);  // the current area is another one: the alias decides
    MessBoxSeam::reset();
    MessBoxSeam::record(true);
  }
  ~SharedTable() {
    areas.close_all();
    MessBoxSeam::record(false);
    MessBoxSeam::reset();
    publics().vars.release("robflt_por");
    publics().vars.release("pomocne_ro");
  }
  Table& table() { return areas.find("KNIHA")->table(); }
  std::unique_ptr<Background> hold(const std::vector<std::string>& extra) {
    std::vector<std::string> args{"lock", path};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"--hold", "30"});
    auto holder = std::make_unique<Background>(bin_path("dbftool"), args);
    EXPECT_TRUE(holder->wait_for_line("locked"));
    return holder;
  }
};

TEST(Tesklock, AsksWhileAnotherProcessHoldsTheRecordAndGetsItOnceItLetsGo) {
  SharedTable t;
  auto holder = t.hold({"--record", "5"});

  // "Nie" waits another round, "Áno" stops waiting.
  MessBoxSeam::answer_next(7);
  MessBoxSeam::answer_next(6);
  EXPECT_FALSE(tesklock(false, "kniha", uint32_t{5}));
  ASSERT_EQ(MessBoxSeam::calls().size(), 2u);
  const MessBoxCall& ask = MessBoxSeam::calls()[0];
  EXPECT_EQ(ask.lines[0], t1250("so súborom KNIHA sa pracuje"));
  EXPECT_EQ(ask.lines[1], t1250("ukončiť čakanie"));
  EXPECT_EQ(ask.code, 292);
  EXPECT_EQ(ask.title, t1250("Uzamknutie súboru"));
  EXPECT_FALSE(t.table().record_locked(5)) << "nothing is locked by a call that gave up";

  // Quick mode: two tries, no question; without a number, the alias's current record.
  MessBoxSeam::reset();
  t.areas.find("KNIHA")->go_to(5);
  EXPECT_FALSE(tesklock(false, "KNIHA", true));
  EXPECT_FALSE(tesklock(true, "KNIHA", true)) << "the other's record lock keeps the file lock out";
  EXPECT_TRUE(MessBoxSeam::calls().empty());

  EXPECT_TRUE(tesklock(false, "KNIHA", uint32_t{6})) << "another record is free";
  holder->kill_now();
  EXPECT_TRUE(tesklock(false, "KNIHA", uint32_t{5}));
  EXPECT_TRUE(t.table().record_locked(5));
  EXPECT_TRUE(MessBoxSeam::calls().empty());
}

TEST(Tesklock, ALockOnOneRecordIsNoLockOnAnother) {
  SharedTable t;
  auto holder = t.hold({"--record", "6"});
  ASSERT_TRUE(tesklock(false, "KNIHA", uint32_t{5}));
  EXPECT_TRUE(tesklock(false, "KNIHA", uint32_t{5})) << "held already";
  MessBoxSeam::answer_next(6);
  EXPECT_FALSE(tesklock(false, "KNIHA", uint32_t{6})) << "record 5 held is no lock on 6";
  EXPECT_EQ(MessBoxSeam::calls().size(), 1u);
  t.areas.select("KNIHA");
  t.areas.current_area().go_to(6);
  EXPECT_FALSE(tesklock(false, "", true)) << "the current record of the current area";
  holder->kill_now();
  t.table().unlock_all();
  ASSERT_TRUE(tesklock(true, "KNIHA"));
  EXPECT_TRUE(tesklock(false, "KNIHA", uint32_t{6})) << "the file lock covers every record";
  EXPECT_EQ(MessBoxSeam::calls().size(), 1u) << "no further question";
}

TEST(Tesklock, ShortcutsHoldOnlyForWhatTheyAreAbout) {
  SharedTable t;
  auto holder = t.hold({});  // the whole table
  // A browse of KNIHA in deletion mode: its record requests need no lock, its file requests do.
  Variables& vars = publics().vars;
  vars.set("robflt_por", zarn::Value::numeric(1));
  vars.declare_array("pomocne_ro", 16, 1);
  vars.element("pomocne_ro", 8, 1) = zarn::Value::boolean(true);
  vars.element("pomocne_ro", 13, 1) = zarn::Value::character("kniha");
  EXPECT_TRUE(tesklock(false, "KNIHA", true));
  EXPECT_FALSE(tesklock(true, "KNIHA", true));
  vars.element("pomocne_ro", 13, 1) = zarn::Value::character("INE");
  EXPECT_FALSE(tesklock(false, "KNIHA", true)) << "another table is browsed";

  // Exclusive is judged on the requested alias, not on the current area.
  TempDir own;
  {
    auto x = Table::create(own.file("vlastna.dbf"), {{"A", 'C', 1, 0}});
    x->append({Value::text("a")});
  }
  t.areas.select(0);
  t.areas.use(own.file("vlastna.dbf"), {.alias = "VLASTNA", .exclusive = true});
  EXPECT_TRUE(tesklock(true, "vlastna", true));
  EXPECT_FALSE(tesklock(true, "KNIHA", true)) << "the current area is exclusive, KNIHA is not";
  EXPECT_EQ(error_of([] { tesklock(true, "NIKTO", true); }), runtime::error::kAliasNotFound);
  EXPECT_TRUE(MessBoxSeam::calls().empty());
}

}  // namespace
}  // namespace zarn::tables
