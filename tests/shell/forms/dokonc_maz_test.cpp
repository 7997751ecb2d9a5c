// Completing a deletion on a shared table while another program has it open, with a journal copy
// first; and the question a browse form asks when it closes with marked records.
#include <gtest/gtest.h>

#include <QTest>

#include "runtime/dbf/table.h"
#include "shell/core/run_context.h"
#include "shell/dialogs/mess_box.h"
#include "shell/forms/dokonc_maz.h"
#include "shell/forms/form_classes.h"
#include "tests/shell/forms/fixture.h"
#include "tests/shell/forms/table_fixture.h"

using namespace zarn;
using namespace zarn::forms;
using namespace forms_test;

namespace {

const char* kAllThree = "a 1.00 False\nb 2.00 True\nc 3.00 True\n";

struct Boxes {
  Boxes() {
    MessBoxSeam::reset();
    MessBoxSeam::record(true);
  }
  ~Boxes() {
    MessBoxSeam::record(false);
    MessBoxSeam::reset();
  }
  const std::vector<MessBoxCall>& calls() const { return MessBoxSeam::calls(); }
};

}  // namespace

TEST(DokoncMaz, RefusedWhileAnotherProgramHasTheTableOpenThenPacksOnceFree) {
  Tovar t("bc");
  Boxes boxes;
  {
    Background other(bin_path("dbftool"), {"lock", t.path, "--record", "1", "--hold", "30"});
    ASSERT_TRUE(other.wait_for_line("locked"));
    MessBoxSeam::answer_next(1);
    core::work_areas().select("TOVAR");
    EXPECT_FALSE(dokonc_maz(""));
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].lines[0], sk("So súborom TOVAR pracuje iný používateľ."));
    EXPECT_EQ(read_with_python_dbf(t.path), kAllThree);  // the marks stay
    // The table is open again, shared, in its area.
    auto* area = core::work_areas().find("TOVAR");
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->table().exclusive());
    other.kill_now();
  }
  core::work_areas().select("TOVAR");
  EXPECT_TRUE(dokonc_maz(""));
  EXPECT_EQ(read_with_python_dbf(t.path), "a 1.00 False\n");
  EXPECT_FALSE(core::work_areas().find("TOVAR")->table().exclusive());
}

TEST(DokoncMaz, CopiesToTheJournalFirstAndPacksNothingWhenACopyFails) {
  Tovar t("bc");
  std::string journal = t.dir.file("ZMAZANE.DBF");
  runtime::dbf::Table::create(journal, {{"NAZOV", 'C', 10}, {"CENA", 'N', 8, 2}});
  auto& areas = core::work_areas();
  areas.select(0);
  areas.use(journal, {.alias = "ZMAZANE", .exclusive = false});
  Boxes boxes;
  {
    // Another program holds the journal locked: the copy of the first marked record fails.
    Background other(bin_path("dbftool"), {"lock", journal, "--hold", "30"});
    ASSERT_TRUE(other.wait_for_line("locked"));
    MessBoxSeam::answer_next(6);  // the lock's question: stop waiting
    MessBoxSeam::answer_next(1);
    areas.select("TOVAR");
    EXPECT_FALSE(dokonc_maz("ZMAZANE"));
    EXPECT_EQ(read_with_python_dbf(t.path), kAllThree);
    EXPECT_EQ(read_with_python_dbf(journal), "");
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[1].lines[1], sk("Nič nebolo vymazané."));
    other.kill_now();
  }
  areas.select("TOVAR");
  EXPECT_TRUE(dokonc_maz("ZMAZANE"));
  EXPECT_EQ(read_with_python_dbf(t.path), "a 1.00 False\n");
  EXPECT_EQ(read_with_python_dbf(journal), "b 2.00 False\nc 3.00 False\n");
}

TEST(Zarnfitform, ClosingAsksWithTheCountAndPacksEveryMarkedTable) {
  struct Case {
    int answer;
    const char* left;
  };
  for (const Case& c : {Case{7, kAllThree}, Case{6, "a 1.00 False\n"}}) {
    Tovar t("bc");
    std::string second = t.dir.file("SKLAD.DBF");
    {
      auto s = runtime::dbf::Table::create(second, {{"NAZOV", 'C', 10}, {"CENA", 'N', 8, 2}});
      s->append({runtime::dbf::Value::text("x"), runtime::dbf::Value::number(9)});
      s->mark_deleted();
    }
    core::work_areas().select(0);
    core::work_areas().use(second, {.alias = "SKLAD", .exclusive = false});
    vars().set("proc_koniec", Value::numeric(3));  // tables stay open for the check
    Boxes boxes;
    MessBoxSeam::answer_next(c.answer);
    {
      Zarnfitform form;
      form.register_deletion("TOVAR");
      form.register_deletion("SKLAD");
      form.show();
      form.done(0);
    }
    ASSERT_EQ(boxes.calls().size(), 1u);
    const MessBoxCall& q = boxes.calls()[0];
    EXPECT_EQ(q.code, 292);
    EXPECT_EQ(q.title, "MAZANIE");
    EXPECT_EQ(q.lines[0], sk("dokončiť operáciu"));
    EXPECT_EQ(q.lines[1], sk("záznamov na vymazanie: 3"));
    EXPECT_EQ(read_with_python_dbf(t.path), c.left) << c.answer;
    EXPECT_EQ(read_with_python_dbf(second), c.answer == 6 ? "" : "x 9.00 True\n") << c.answer;
    vars().release("proc_koniec");
  }
}

TEST(Zarnfitform, ClosingWithoutMarksAsksNothing) {
  Tovar t;
  Boxes boxes;
  Zarnfitform form;
  form.register_deletion("TOVAR");
  form.show();
  form.done(0);
  EXPECT_TRUE(boxes.calls().empty());
  EXPECT_EQ(core::work_areas().find("TOVAR"), nullptr);  // proc_koniec 0 closes the tables
}
