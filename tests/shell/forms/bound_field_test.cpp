// A text box bound to alias.field of a shared table writes the record only under tesklock,
// and another program reads what it wrote.
#include <gtest/gtest.h>

#include <QTest>

#include "shell/core/run_context.h"
#include "shell/dialogs/mess_box.h"
#include "shell/forms/invlabel.h"
#include "shell/forms/text_entry.h"
#include "tests/shell/forms/fixture.h"
#include "tests/shell/forms/table_fixture.h"

using namespace zarn;
using namespace zarn::forms;
using namespace forms_test;

TEST(BoundField, WritesTheRecordUnderTheLockAndNotWhileAnotherHoldsIt) {
  invlabel();
  struct Case {
    bool other_holds_record;
    const char* typed;
    const char* read_back;  // by python3-dbf
    bool focus_kept;
  };
  const Case cases[] = {
      {false, "12.5", "a 12.50 False\nb 2.00 False\nc 3.00 False\n", false},
      {true, "12.5", "a 1.00 False\nb 2.00 False\nc 3.00 False\n", true},
  };
  for (const Case& c : cases) {
    Tovar t;
    core::work_areas().find("TOVAR")->go_top();
    std::unique_ptr<Background> other;
    if (c.other_holds_record) {
      other = std::make_unique<Background>(bin_path("dbftool"),
                                           std::vector<std::string>{"lock", t.path, "--record", "1", "--hold", "30"});
      ASSERT_TRUE(other->wait_for_line("locked"));
    }
    // The lock asks whether to stop waiting once its tries are used up: "Áno" stops.
    MessBoxSeam::reset();
    MessBoxSeam::record(true);
    if (c.other_holds_record) MessBoxSeam::answer_next(6);
    Window w;
    auto* cena = w.add(new Textear(nullptr, "99999.99"));
    cena->control().set_source("tovar.cena");
    w.add(new Textear);
    w.show(cena);
    QTest::keyClicks(cena, c.typed);
    QTest::keyClick(cena, Qt::Key_Tab);
    settle();
    MessBoxSeam::record(false);
    ASSERT_EQ(MessBoxSeam::calls().size(), c.other_holds_record ? 1u : 0u);
    if (c.other_holds_record) {
      EXPECT_EQ(MessBoxSeam::calls()[0].title, sk("Uzamknutie súboru"));
    }
    EXPECT_EQ(cena->hasFocus(), c.focus_kept);
    EXPECT_EQ(read_with_python_dbf(t.path), c.read_back);
    // The lock this write took is given back: another program can lock the record now.
    if (!c.other_holds_record) {
      EXPECT_EQ(run_child(bin_path("dbftool"), {"trylock", t.path, "--record", "1"}).exit_status, 0);
    } else {
      EXPECT_EQ(cena->text().trimmed(), "1.00");  // it shows what the record holds
    }
  }
}
