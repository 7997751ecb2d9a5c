// The working-month guard of the test module PO: before each menu command, the month written in
// the module's record of ZARNDATE.DBF is compared with the one the module works in, after a
// second process (python3-dbf, or dbftool holding the table) has had its turn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>

#include "runtime/workarea/work_areas.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"
#include "tests/runtime/dbf/background.h"
#include "tests/shell/menus/menus_fixture.h"
#include "tests/support/child_process.h"

namespace {

using DV = runtime::dbf::Value;
using zarn::t1250;

enum class Other { kPython, kRemove, kHold };

struct Case {
  const char* what;
  Other other;
  const char* python;     // the second process's change of the record r of ZARNPO, or its script
  bool older_month;       // the module works in a month before its latest
  bool ends;              // the guard ends the module's menu
  const char* written;    // the month the message names
};

// clang-format off
const Case kCases[] = {
  // what                              other          python                                          older  ends   written
  {"the same month written again",     Other::kPython, "r.mesiac = 5",                                  false, false, nullptr},
  {"another month",                    Other::kPython, "r.mesiac = 6",                                  false, true,  "06.2026"},
  {"another year",                     Other::kPython, "r.rok = 2027",                                  false, true,  "05.2027"},
  {"the record deleted",               Other::kPython, "dbf.delete(r)",                                 false, false, nullptr},
  {"the record renamed to another",    Other::kPython, "r.nazov = 'ZARNMY'",                            false, false, nullptr},
  {"the table removed",                Other::kRemove, "os.remove(sys.argv[1])",                        false, false, nullptr},
  {"changed, but not the latest month", Other::kPython, "r.mesiac = 6",                                 true,  false, nullptr},
  {"the table held by another process", Other::kHold,  nullptr,                                         false, false, nullptr},
};
// clang-format on

std::string python_change(const char* change) {
  return std::string("import dbf, os, sys\n"
                     "t = dbf.Table(sys.argv[1]); t.open(dbf.READ_WRITE)\n"
                     "for r in t:\n"
                     "    if r.nazov.strip() == 'ZARNPO':\n"
                     "        with r:\n"
                     "            ") +
         change + "\nt.close()\n";
}

class KontrMs : public MenusTest {
 protected:
  std::string dates() { return zarn::publics().disk().host_path(zarn::publics().pathik(1) + "ZARNDATE.DBF").string(); }
  // Each case starts from the module's record of May 2026, no command run and no box shown.
  void fresh() {
    std::filesystem::remove(dates());
    for (const char* name : {"po_akcie", "pomes", "porok", "pomesmax", "porokmax"}) zarn::publics().vars.release(name);
    zarn::MessBoxSeam::reset();
    write_table(dates(), {{"nazov", 'C', 8, 0}, {"rok", 'N', 4, 0}, {"mesiac", 'N', 2, 0}},
                {{DV::text("ZARNMY"), DV::number(2026), DV::number(9)}, {DV::text("ZARNPO"), DV::number(2026), DV::number(5)}});
  }
};

TEST_F(KontrMs, AMonthChangedByAnotherProcessEndsTheMenuAnythingElseIsNoChange) {
  zarn::Variables& vars = zarn::publics().vars;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fresh();
    bool hidden = false;
    run_module("PO", [&](QDialog& form) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
      EXPECT_EQ(zarn::number(vars, "pomes").value_or(0), 5) << "the module took its month";
      if (c.older_month) vars.set("pomesmax", zarn::Value::numeric(7));
      std::unique_ptr<Background> holder;
      if (c.other != Other::kHold) {
        const std::string script = c.other == Other::kPython ? python_change(c.python) : "import os, sys\n" + std::string(c.python);
        const ChildResult r = run_child("/usr/bin/python3", {"-c", script, dates()});
        ASSERT_EQ(r.exit_status, 0) << r.err;
      } else {
        holder = std::make_unique<Background>(bin_path("dbftool"), std::vector<std::string>{"lock", dates(), "--hold", "30"});
        ASSERT_TRUE(holder->wait_for_line("locked"));
      }
      QTest::mouseClick(form.findChild<QWidget*>("CMD101"), Qt::LeftButton);
      hidden = form.isHidden();
    });
    EXPECT_EQ(hidden, c.ends);
    EXPECT_EQ(zarn::number(vars, "po_akcie").has_value(), !c.ends) << "the command ran";
    const auto& calls = zarn::MessBoxSeam::calls();
    if (c.ends) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].lines[0], "Niekto zmenil mesiac.");
      EXPECT_EQ(calls[0].lines[1], t1250("Zapísaný je ") + c.written + ".");
      EXPECT_EQ(calls[0].lines[2], t1250("Preto končím."));
      EXPECT_EQ(calls[0].code, 48);
      EXPECT_EQ(calls[0].title, "Chyba");
      EXPECT_FALSE(zarn::core::work_areas().used("ZARNDATE")) << "every table closed";
    } else {
      EXPECT_TRUE(calls.empty()) << calls[0].lines[0];
      EXPECT_FALSE(zarn::core::work_areas().used("ZARNDATE")) << "the date table closed after the check";
    }
  }
}

}  // namespace
