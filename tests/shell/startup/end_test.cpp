// The end of a run in the test's process: the usage-journal record that the main window made is
// closed (read back by python3-dbf), the workspace released and the publics reset, so that a
// second run starts clean; an end by the error handler goes the same way with status 2.
#include <QDir>
#include <gtest/gtest.h>

#include "runtime/dbf/table.h"
#include "shell/core/clock.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/errors/zarn_err.h"
#include "shell/startup/sequence/occupancy.h"
#include "shell/startup/sequence/zarn_main.h"
#include "shell/tables/opener.h"
#include "shell/tables/table_procedures.h"
#include "tests/shell/app/zarn_run.h"
#include "tests/shell/startup/scripted_login.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

using zarn::Value;

// The main window's journal record, as the main window makes it: n_cislo, start date and time,
// no end date.
void journal_record(int number, bool end_by_error) {
  zarn::core::procedures().remove("zarnproc");
  zarn::core::procedures().add("zarnproc", [number, end_by_error] {
    ASSERT_TRUE(zarn::tables::zarn_ot_("uzivjour").open());
    runtime::dbf::Table& t = zarn::core::work_areas().find("uzivjour")->table();
    t.append_blank();
    t.replace(t.field_index("n_cislo"), runtime::dbf::Value::number(number));
    t.replace(t.field_index("dat_spus"), runtime::dbf::Value::date(static_cast<int32_t>(zarn::core::today())));
    zarn::tables::close_table("uzivjour");
    zarn::publics().zarn(22) = Value::numeric(number);
    if (end_by_error) zarn::errors::zarn_err(zarn::errors::kReportAndEnd, "test", "test");
  });
}

TEST(End, JournalRecordClosedStateResetAndASecondRunStartsClean) {
  static bool installed = false;
  if (!installed) {
    zarn::errors::install_error_handler();
    zarn::core::register_core_procedures();
    zarn::tables::install_table_procedures();
    script_login_and_main_window();
    installed = true;
  }
  TempDir dir;
  install_demo(dir.path() + "/inst");
  const QString before = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(dir.path() + "/inst/zarn/proghlav"));
  struct Run {
    int number;
    bool by_error;
    int status;
  } runs[] = {{7, false, zarn::startup::kEndedNormally}, {8, true, zarn::startup::kHandlerEnded},
              {9, false, zarn::startup::kEndedNormally}};
  for (const Run& run : runs) {
    journal_record(run.number, run.by_error);
    zarn::MessBoxSeam::reset();
    for (int i = 0; i < 4; ++i) zarn::MessBoxSeam::answer_next(1);
    EXPECT_EQ(zarn::startup::zarn({}), run.status) << run.number;
    EXPECT_EQ(zarn::publics().firmwork(), "") << run.number;
    EXPECT_EQ(zarn::publics().pathik(4), "") << run.number;
    EXPECT_FALSE(zarn::startup::holds_occupancy());
    EXPECT_FALSE(zarn::core::work_areas().used("uzivatel")) << run.number;
    EXPECT_FALSE(zarn::errors::starting());
  }
  QDir::setCurrent(before);
  EXPECT_EQ(python_dbf("for r in t: print(int(r.n_cislo), 'open' if r.datik is None else 'closed')\n",
                       dir.path() + "/inst/zarn/vavuvuza/uziv0001.dbf"),
            "7 closed\n8 closed\n9 closed\n");
}

}  // namespace
