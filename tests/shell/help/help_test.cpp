// Help on a small installation: the demo module's topic table and handbook, Ctrl+F1 on a screen
// and in a message box over it, with the viewer stand-in writing down what it was started with.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/help/first_aid.h"
#include "shell/help/help_pdf.h"
#include "shell/print/print_procedures.h"
#include "shell/util/text.h"
#include "tests/shell/print/viewer_stand_in.h"
#include "tests/shell/tables/tables_fixture.h"

namespace {

using zarn::t1250;
namespace fs = std::filesystem;
using runtime::dbf::FieldSpec;
using DV = runtime::dbf::Value;

std::string artifact(const char* name) { return std::string(ZARN_TEST_ARTIFACTS) + "/" + name; }

void register_once() {
  static bool done = false;
  if (done) return;
  zarn::help::register_help_procedures();
  zarn::print::register_print_procedures();
  done = true;
}

class Help : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    register_once();
    zarn::ui::ModalScript::clear();
    zarn::ui::KeyTrap::instance().map().clear_all();
    args_file = tmp.file("viewer-args.txt");
    setenv(kStandInArgsVariable, args_file.c_str(), 1);
    setenv("XDG_DATA_HOME", tmp.file("desktop").c_str(), 1);
    std::string viewer = write_viewer_stand_in(tmp.file("viewer bin; & x/zarnpdf"));  // the own viewer: no version question
    write_file_bytes(host("FIRMA/WORK/NASTACRO.BAT"), "\"" + viewer + "\" %1\r\n");
    write_table(host("OBRAZY/DM_PRIRP.DBO"), {{"prir_01", 'N', 5, 0}, {"prir_02", 'N', 5, 0}},
                {{DV::number(120), DV::number(3)}, {DV::number(130), DV::number(5)}});
    write_file_bytes(host("PRIRUCKY/DM_PRIR.PDF"), "%PDF-1.4\n");
  }
  void TearDown() override {
    unsetenv(kStandInArgsVariable);
    zarn::ui::ModalScript::clear();
    zarn::publics().vars.release("prir_name");
    TablesTest::TearDown();
  }
  std::optional<std::vector<std::string>> viewer_args(int wait_ms = 5000) {
    auto args = stand_in_arguments(args_file, wait_ms);
    fs::remove(args_file);
    return args;
  }
  std::string handbook() { return fs::canonical(host("PRIRUCKY/DM_PRIR.PDF")).string(); }
  int sethelp() { return static_cast<int>(zarn::publics().vars.find("sethelp")->value.number); }

  std::string args_file;
};

TEST_F(Help, NastavSelectsTheModulesHelp) {
  write_file_bytes(host("PROGHLAV/ZARNOH.HLP"), "old");
  write_file_bytes(host("PROGHLAV/ZARNDM.HLP"), "old");
  zarn::core::procedures().add("zarndmot", [] {});
  struct Case {
    const char* module;
    int sethelp;
  } cases[] = {
      {"DM", 2},  // topic table, old help file and the module's opener
      {"XX", -1},  // nothing
      {"OH", 0},  // only the old help file
  };
  for (const Case& c : cases) {
    zarn::help::nastav(c.module, true);
    EXPECT_EQ(sethelp(), c.sethelp) << c.module;
    EXPECT_EQ(zarn::publics().vars.find("prir_name")->value.text, c.module);
  }
  zarn::core::procedures().remove("zarndmot");
  zarn::help::nastav("DM", true);
  EXPECT_EQ(sethelp(), -1) << "showing the topic number needs the module's opener";
  ASSERT_NE(zarn::ui::KeyTrap::instance().map().find("Ctrl+F1"), nullptr);
  // Without the quiet flag, a module without help says so.
  zarn::help::nastav("XX", false);
  EXPECT_EQ(zarn::ui::last_wait_window_text().toStdString(), "<< Neexistuje súbor pomoci pre modul ZARNXX. >>");
}

// Ctrl+F1 on a screen of topic 120 opens the handbook at page 3; in a message box shown over
// the screen it opens the same page.
TEST_F(Help, CtrlF1OnAScreenAndInAMessageBoxOverIt) {
  zarn::dialogs::set_unattended({});
  zarn::help::nastav("DM", true);
  ASSERT_EQ(sethelp(), 1);
  QDialog screen;
  screen.setProperty(zarn::core::kHelpTopicProperty, 120);
  auto* field = new QLineEdit(&screen);
  std::vector<std::optional<std::vector<std::string>>> seen;
  zarn::ui::ModalScript::push([&](QDialog& form) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F1, Qt::ControlModifier);
    seen.push_back(viewer_args());
    zarn::ui::ModalScript::push([&](QDialog& box) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ControlModifier);
      seen.push_back(viewer_args());
      box.findChildren<QPushButton*>().front()->click();
    });
    zarn::mess_box(t1250("Uložiť záznam?"), "", "", "", "", "", 64, "DEMO");
    form.accept();
  });
  zarn::ui::run_modal(screen);
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& args : seen) {
    ASSERT_TRUE(args) << "the viewer did not start";
    EXPECT_EQ(*args, (std::vector<std::string>{"/A", "Page=3", handbook()}));
  }
}

TEST_F(Help, TopicsWithoutAPageAndMissingHandbooks) {
  zarn::help::nastav("DM", true);
  zarn::help::help_pdf(999);
  auto args = viewer_args();
  ASSERT_TRUE(args);
  EXPECT_EQ(*args, (std::vector<std::string>{handbook()})) << "a topic not in the table: the first page";
  zarn::help::help_pdf(130);
  EXPECT_EQ(viewer_args(), (std::vector<std::string>{"/A", "Page=5", handbook()}));

  write_table(host("OBRAZY/XY_PRIRP.DBO"), {{"prir_01", 'N', 5, 0}, {"prir_02", 'N', 5, 0}}, {});
  zarn::help::nastav("XY", true);
  zarn::help::help_pdf(120);
  ASSERT_EQ(zarn::MessBoxSeam::calls().size(), 1u);
  EXPECT_EQ(zarn::MessBoxSeam::calls()[0].lines[0], t1250("Neexistuje súbor C:\\ZARN\\PRIRUCKY\\XY_PRIR.PDF."));
  EXPECT_EQ(zarn::MessBoxSeam::calls()[0].lines[1], t1250("Pomoc sa nedá zobraziť."));
  EXPECT_FALSE(viewer_args(300));
}

TEST(FirstAid, LinesOfOneRowContinueItAndSpacersOnlyAdvance) {
  auto segments = zarn::help::parse_first_aid(
      " 1B 14 Prvá pomoc\r\n"
      " 3B 12 Tučný text\r\n"
      " 3  10 obyčajný\r\n"
      " 3  10      ^\r\n"
      " 3 U10 koniec\r\n");
  ASSERT_EQ(segments.size(), 5u);
  EXPECT_EQ(segments[1].row, 3);
  EXPECT_TRUE(segments[1].bold);
  EXPECT_EQ(segments[1].points, 12);
  EXPECT_EQ(segments[1].text, "Tučný text");
  EXPECT_FALSE(segments[2].bold);
  EXPECT_EQ(segments[2].points, 10);
  EXPECT_TRUE(segments[3].spacer);
  EXPECT_EQ(segments[3].text, "     ");
  EXPECT_TRUE(segments[4].underline);
}

// Row 3: the bold 12-point text, then the plain 10-point text to its right on the same row.
TEST_F(Help, FirstAidWindowLaysRowsOut) {
  write_file_bytes(host("PROGHLAV/ZARNHELP.TXT"),
                   t1250(" 1B 14 Prvá pomoc ZARNUC\r\n 3B 12 Tučný text\r\n 3  10 obyčajný text\r\n 4  10 ďalší riadok\r\n"));
  zarn::ui::ModalScript::push([](QDialog& form) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    std::vector<QLabel*> labels;
    for (QLabel* l : form.findChildren<QLabel*>())
      if (l->isVisible()) labels.push_back(l);
    auto find = [&](const char* utf8) -> QLabel* {
      for (QLabel* l : labels)
        if (l->text() == QString::fromUtf8(utf8)) return l;
      return nullptr;
    };
    QLabel *bold = find("Tučný text"), *plain = find("obyčajný text"), *next = find("ďalší riadok"), *esc = find("<Esc> - ukončenie");
    ASSERT_TRUE(bold && plain && next && esc);
    EXPECT_TRUE(bold->font().bold());
    EXPECT_EQ(bold->y(), plain->y());
    EXPECT_GT(plain->x(), bold->x() + bold->width() - 1);
    EXPECT_GT(next->y(), bold->y());
    EXPECT_GT(esc->y(), next->y());
    form.grab().save(QString::fromStdString(artifact("help_first_aid.png")));
    QTest::keyClick(&form, Qt::Key_Escape);
  });
  zarn::help::firstaid(true);
  EXPECT_EQ(zarn::ui::ModalScript::pending(), 0);
}

// The work copy of the list differs in one title: it goes to the trash and the system's copy
// takes its place; only handbooks that exist are listed, and Enter opens the chosen one.
TEST_F(Help, HandbookListRenewsTheWorkCopyAndOpensTheChosenHandbook) {
  const std::vector<FieldSpec> fields = {{"prir_01", 'N', 3, 0}, {"prir_03", 'C', 80, 0}};
  write_table(host("OBRAZY/HELP_PRIRP.DBO"), fields,
              {{DV::number(1), DV::text("ZARNDM - demo modul")},
               {DV::number(2), DV::text(t1250("ZARNUC - účtovníctvo"))},
               {DV::number(3), DV::text("Koniec")}});
  write_table(host("FIRMA/WORK/HELP_PRIRP.DBO"), fields,
              {{DV::number(1), DV::text(t1250("ZARNDM - starý názov"))}, {DV::number(3), DV::text("Koniec")}});
  zarn::help::nastav("HELP", true);
  ASSERT_EQ(sethelp(), 1);
  std::vector<QString> rows;
  zarn::ui::ModalScript::push([&](QDialog& form) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* grid = form.findChild<QTableWidget*>("grid");
    ASSERT_NE(grid, nullptr);
    for (int r = 0; r < grid->rowCount(); ++r) {
      rows.push_back(grid->item(r, 0)->text());
      // The window is as high as the Part's rows: each title must still be seen whole.
      EXPECT_LE(grid->rowViewportPosition(r) + grid->rowHeight(r), grid->viewport()->height()) << r;
    }
    form.grab().save(QString::fromStdString(artifact("help_handbook_list.png")));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(viewer_args(), (std::vector<std::string>{handbook()}));
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Return);  // "Koniec" closes the list
  });
  zarn::help::help_pdf(0);
  EXPECT_EQ(zarn::ui::ModalScript::pending(), 0);
  EXPECT_EQ(rows, (std::vector<QString>{"ZARNDM - demo modul", "Koniec"}));
  EXPECT_EQ(read_file_bytes(host("FIRMA/WORK/HELP_PRIRP.DBO")), read_file_bytes(host("OBRAZY/HELP_PRIRP.DBO")));
  EXPECT_TRUE(fs::exists(tmp.file("desktop/Trash/files/help_prirp.dbo")));
  std::string info = read_file_bytes(tmp.file("desktop/Trash/info/help_prirp.dbo.trashinfo"));
  EXPECT_NE(info.find("Path=" + fs::absolute(host("FIRMA/WORK/HELP_PRIRP.DBO")).string()), std::string::npos) << info;
}

}  // namespace
