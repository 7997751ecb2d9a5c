// The end of a run in the test's process: the usage-journal record that the main window made is
// closed (read back by python3-dbf), the workspace released and the publics reset, so that a
// second run starts clean; an end by the error handler goes the same way with status 2.
#include <QDir>
#include <QSize>
#include <gtest/gtest.h>

#include "runtime/dbf/table.h"
#include "runtime/ui/app_window.h"
#include "shell/core/clipboard.h"
#include "shell/core/clock.h"
#include "shell/core/installation_settings.h"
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

// The procedures a run in this process needs, once.
void install_once() {
  static bool installed = false;
  if (installed) return;
  zarn::errors::install_error_handler();
  zarn::core::register_core_procedures();
  zarn::tables::install_table_procedures();
  script_login_and_main_window();
  installed = true;
}

TEST(End, JournalRecordClosedStateResetAndASecondRunStartsClean) {
  install_once();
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

// What a run holds while its main window is up: the launch line in zarn(14) from position 31
// (the clipboard is left as the user had it), the window geometry of the settings file and of
// the workspace's position file; and, after the end, the directory the run started in.
TEST(End, TheRunKeepsItsLaunchLineAndItsWindowAndReturnsToItsStartDirectory) {
  install_once();
  TempDir dir;
  const std::string inst = dir.path() + "/inst";
  install_demo(inst);
  write_file_bytes(inst + "/zarn/vavuvuza/zarntxtw.par", "SCRN:1024, 700\r\n");
  struct Case {
    const char* position_file;  // the workspace's ge_pozic.txt, "" none
    QSize size;
  } cases[] = {{"", QSize(1024, 700)}, {"L:10 T:20 W:900 H:600\r\n", QSize(900, 600)}};
  for (const Case& c : cases) {
    if (*c.position_file) write_file_bytes(inst + "/zarn/firma/work/ge_pozic.txt", c.position_file);
    std::string line;
    QSize size;
    zarn::core::procedures().remove("zarnproc");
    zarn::core::procedures().add("zarnproc", [&] {
      line = zarn::publics().zarn.text(14).substr(30);
      size = zarn::ui::AppWindow::instance()->geometry().size();
    });
    zarn::core::set_clipboard_text("the user's own text");
    const QString before = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(inst));  // C:\, the drive's root
    zarn::MessBoxSeam::reset();
    EXPECT_EQ(zarn::startup::zarn(std::vector<Value>{Value::character("zarnuc,UC"), Value::character(" 4th ")}),
              zarn::startup::kEndedNormally);
    QDir::setCurrent(before);
    EXPECT_EQ(line, "zarnuc\tUC\t4th\t\t\t\t");
    EXPECT_EQ(zarn::core::clipboard_text(), "the user's own text");
    EXPECT_EQ(size, c.size) << c.position_file;
    EXPECT_EQ(zarn::publics().disk().current_directory(), "C:\\");
  }
}

// The service entry: with the installation's user, word and number as the first three fields
// and "gexxuziv" in the program directory, that program chooses the user and the launch line
// keeps only his code and the fields from the fourth on. Anything else leaves the line alone.
TEST(End, TheServiceEntryHandsTheLoginTheUserItChose) {
  install_once();
  TempDir dir;
  const std::string inst = dir.path() + "/inst";
  install_demo(inst);
  auto settings = zarn::core::read_settings(inst + "/zarn.conf");
  settings.service = zarn::core::ServiceEntry::make("zarnuc", "SERVIS", "4321");
  zarn::core::write_settings(inst + "/zarn.conf", settings);
  write_file_bytes(inst + "/zarn/proghlav/gexxuziv.app", "");
  int chosen = 0;
  zarn::core::procedures().add("gexxuziv", [&] {
    ++chosen;
    zarn::core::work_areas().find("uzivatel")->go_to(1);
  });
  struct Case {
    const char* number;
    int runs;
    const char* line;
  } cases[] = {{"4321", 1, "zarnuc\t\t\tfour\t\t\t"}, {"4322", 0, "zarnuc\tSERVIS\t4322\tfour\t\t\t"}};
  for (const Case& c : cases) {
    std::string line;
    zarn::core::procedures().remove("zarnproc");
    zarn::core::procedures().add("zarnproc", [&] { line = zarn::publics().zarn.text(14).substr(30); });
    chosen = 0;
    const QString before = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(inst + "/zarn/proghlav"));
    zarn::MessBoxSeam::reset();
    EXPECT_EQ(zarn::startup::zarn(std::vector<Value>{Value::character("zarnuc,SERVIS"), Value::character(c.number),
                                                      Value::character("four")}),
              zarn::startup::kEndedNormally);
    QDir::setCurrent(before);
    EXPECT_EQ(chosen, c.runs) << c.number;
    EXPECT_EQ(line, c.line) << c.number;
  }
  zarn::core::procedures().remove("gexxuziv");
}

}  // namespace
