// tlacacro and the automatic setup against a viewer stand-in: a script of the test that writes
// down the arguments it was started with. Paths hold blanks, "&" and ";", which a command
// interpreter would split or run; each must arrive as one argument and nothing else may run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/print/ge_acron.h"
#include "shell/print/tlacacro.h"
#include "shell/print/viewer_start.h"
#include "shell/util/text.h"
#include "tests/shell/print/viewer_stand_in.h"
#include "tests/shell/tables/tables_fixture.h"

namespace {

using zarn::t1250;
namespace fs = std::filesystem;

class Tlacacro : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    args_file = tmp.file("viewer-args.txt");
    setenv(kStandInArgsVariable, args_file.c_str(), 1);
    zarn::print::set_host_program_directory(tmp.file("no programs here"));
    fs::create_directories(host("PRIRUCKY/A & B; TOUCH CANARY"));
    pdf_host = host("PRIRUCKY/A & B; TOUCH CANARY/DM PRIR.PDF");
    write_file_bytes(pdf_host, "%PDF-1.4\n");
    pdf = "C:\\ZARN\\PRIRUCKY\\A & B; TOUCH CANARY\\DM PRIR.PDF";
  }
  void TearDown() override {
    unsetenv(kStandInArgsVariable);
    zarn::print::set_host_program_directory("");
    TablesTest::TearDown();
  }
  std::string stand_in(const std::string& below) { return write_viewer_stand_in(tmp.file(below)); }
  void command_file(const std::string& below_root, const std::string& text) { write_file_bytes(host(below_root), text); }
  std::optional<std::vector<std::string>> viewer_args(int wait_ms = 5000) { return stand_in_arguments(args_file, wait_ms); }
  std::vector<std::string> box_lines(size_t i = 0) {
    const auto& calls = zarn::MessBoxSeam::calls();
    if (i >= calls.size()) return {};
    return {calls[i].lines.begin(), calls[i].lines.end()};
  }
  void run(double vx, int page) { zarn::print::tlacacro({pdf, vx, page, "", "", ""}); }

  std::string args_file, pdf, pdf_host;
};

TEST_F(Tlacacro, ViewerGetsPageAndPathAsArgumentsWithoutAShell) {
  std::string viewer = stand_in("viewers & co; x/stand in.sh");
  command_file("FIRMA/WORK/NASTACRO.BAT", "\"" + viewer + "\" %1\r\n");
  run(0, 3);
  auto args = viewer_args();
  ASSERT_TRUE(args) << "the viewer did not start";
  EXPECT_EQ(*args, (std::vector<std::string>{"/A", "Page=3", fs::canonical(pdf_host).string()}));
  EXPECT_TRUE(zarn::MessBoxSeam::calls().empty());
  EXPECT_FALSE(fs::exists("CANARY")) << "a command interpreter ran part of the path";
  EXPECT_FALSE(fs::exists(tmp.file("CANARY")));
}

TEST_F(Tlacacro, WithoutPageOnlyThePath) {
  command_file("FIRMA/WORK/NASTACRO.BAT", "\"" + stand_in("v/view") + "\" %1\r\n");
  run(0, 0);
  auto args = viewer_args();
  ASSERT_TRUE(args);
  EXPECT_EQ(*args, (std::vector<std::string>{fs::canonical(pdf_host).string()}));
}

// The command file in force is the first of workspace, company, system.
TEST_F(Tlacacro, ScopeOrderWorkspaceThenCompanyThenSystem) {
  command_file("VAVUVUZA/NASTACRO.BAT", "\"" + stand_in("system/view") + "\" %1\r\n");
  command_file("FIRMA/POMOCNE/NASTACRO.BAT", "\"" + stand_in("company/view") + "\" %1 /firma\r\n");
  run(0, 0);
  auto args = viewer_args();
  ASSERT_TRUE(args);
  EXPECT_EQ(args->back(), "/firma");
}

// Without any command file the automatic setup finds the suite's own viewer in the host
// program directory and writes the workspace's file; that viewer asks no version question.
TEST_F(Tlacacro, AutomaticSetupFindsTheOwnViewer) {
  std::string own = stand_in("bin dir/zarnpdf");
  zarn::print::set_host_program_directory(fs::path(own).parent_path().string());
  run(8.0, 4);
  auto args = viewer_args();
  ASSERT_TRUE(args);
  EXPECT_EQ(args->front(), "/A");
  EXPECT_EQ((*args)[1], "Page=4");
  EXPECT_EQ(read_file_bytes(host("FIRMA/WORK/NASTACRO.BAT")), "\"zarnpdf\" %1\r\n");
  EXPECT_TRUE(zarn::MessBoxSeam::calls().empty());
}

// Each case ends in one box and no start.
TEST_F(Tlacacro, RefusalsEndInTheirMessage) {
  struct Case {
    const char* name;
    std::string command;  // "" : no command file
    const char* first_line;
    int code;
    const char* last_box_line;  // a line of the last box, in place of its line 2
  };
  const std::string in_base = stand_in("zarn/proghlav/view");
  const std::string missing = tmp.file("nowhere/view");
  const Case cases[] = {
      {"no setting", "", "Nenašiel sa ACROBAT READER štandartne nainštalovaný na disku C:", 64,
       "Najskôr si ju nastavte v RAZOVI"},
      {"no %1", "\"" + stand_in("ok/view") + "\"\r\n", "V nastavenej ceste k ACROBAT READER-u je chyba.", 64,
       "Správnu cestu si nastavte opäť v RAZOVI"},
      {"in base", "\"" + in_base + "\" %1\r\n", "Nastavená cesta k ACROBAT READER-u", 64,
       "je v základnom adresári ZARNUC-u."},
      {"missing, Nie", "\"" + missing + "\" %1\r\n", "V nastavenej ceste k ACROBAT READER-u", 36,
       "ACROBAT READER už nie je."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zarn::MessBoxSeam::reset();
    fs::remove(host("FIRMA/WORK/NASTACRO.BAT"));
    if (!c.command.empty()) command_file("FIRMA/WORK/NASTACRO.BAT", c.command);
    zarn::MessBoxSeam::answer_next(7);
    run(0, 1);
    ASSERT_FALSE(zarn::MessBoxSeam::calls().empty());
    EXPECT_EQ(box_lines()[0], t1250(c.first_line));
    EXPECT_EQ(zarn::MessBoxSeam::calls()[0].code, c.code);
    EXPECT_EQ(box_lines(zarn::MessBoxSeam::calls().size() - 1)[1], t1250(c.last_box_line));
    EXPECT_FALSE(viewer_args(300));
  }
}

// The base directory is C:\ZARN\ by components: a viewer in C:\ZARN2\ starts.
TEST_F(Tlacacro, SiblingOfTheBaseDirectoryIsAllowed) {
  command_file("FIRMA/WORK/NASTACRO.BAT", "\"C:\\ZARN2\\VIEW\\VIEWER.SH\" %1\r\n");
  std::string viewer = stand_in("zarn2/view/viewer.sh");
  (void)viewer;
  run(0, 2);
  EXPECT_TRUE(viewer_args());
  EXPECT_TRUE(zarn::MessBoxSeam::calls().empty());
}

TEST_F(Tlacacro, MissingDocumentNamesItsDirectoryAndTheCallersLines) {
  command_file("FIRMA/WORK/NASTACRO.BAT", "\"" + stand_in("v/view") + "\" %1\r\n");
  zarn::print::tlacacro({"C:\\ZARN\\PRIRUCKY\\XX_PRIR.PDF", 0, 0, "riadok 1", "riadok 2", ""});
  ASSERT_EQ(zarn::MessBoxSeam::calls().size(), 1u);
  std::vector<std::string> lines = box_lines();
  EXPECT_EQ(lines[0], t1250("V adresári C:\\ZARN\\PRIRUCKY\\"));
  EXPECT_EQ(lines[1], t1250("neexistuje súbor XX_PRIR.PDF na zobrazenie."));
  EXPECT_EQ(lines[3], "riadok 1");
  EXPECT_FALSE(viewer_args(300));
}

// A version requirement: a path without a version asks, one with too low a version refuses.
TEST_F(Tlacacro, VersionRequirement) {
  struct Case {
    const char* below;
    int answer;  // to the question, 0 when none is asked
    const char* second_line;
    bool starts;
  } cases[] = {
      {"opt/view", 6, "sa nedá vyčítať číslo verzie ACROBAT READER-u", true},
      {"opt/view", 7, "sa nedá vyčítať číslo verzie ACROBAT READER-u", false},
      {"Adobe/Reader 7.0/Reader/view", 0, "je ACROBAT READER verzie 7.0", false},
      {"Adobe/Reader 9.0/Reader/view", 0, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.below);
    zarn::MessBoxSeam::reset();
    fs::remove(args_file);
    command_file("FIRMA/WORK/NASTACRO.BAT", "\"" + stand_in(c.below) + "\" %1\r\n");
    if (c.answer) zarn::MessBoxSeam::answer_next(c.answer);
    run(8.0, 1);
    if (c.second_line) {
      ASSERT_EQ(zarn::MessBoxSeam::calls().size(), 1u);
      EXPECT_EQ(box_lines()[1], t1250(c.second_line));
      EXPECT_EQ(box_lines()[2], t1250("a vyžaduje sa aspoň verzia 8.0."));
    } else {
      EXPECT_TRUE(zarn::MessBoxSeam::calls().empty());
    }
    EXPECT_EQ(viewer_args(c.starts ? 5000 : 300).has_value(), c.starts);
  }
}

TEST_F(Tlacacro, SettingForEveryCompanyNeedsTheRight) {
  zarn::publics().vars.set("app_name", zarn::Value::character("GE"));
  zarn::print::acro_setup().scope = 4;
  EXPECT_FALSE(zarn::print::kontrola("\"zarnpdf\" %1"));
  ASSERT_EQ(zarn::MessBoxSeam::calls().size(), 1u);
  EXPECT_EQ(box_lines()[0], t1250("Na túto operáciu nemáte právo"));
  EXPECT_FALSE(fs::exists(host("FIRMA/WORK/NASTACRO.BAT")));
  zarn::publics().vars.set("app_name", zarn::Value::character(""));
}

}  // namespace
