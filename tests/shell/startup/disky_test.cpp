// The installation's directories before and after the login, through real runs: a missing
// installation directory ends the program through the error handler; a missing company
// directory lets the user go on ("O.K.") or end ("Zrušiť"). And the settings file's lines.
#include <QDir>
#include <gtest/gtest.h>

#include "shell/startup/sequence/zarntxtw.h"
#include "tests/shell/app/zarn_run.h"
#include "tests/shell/startup/program_runs.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace zarn::startup;

TEST(Disky, MissingDirectoriesAreReportedWithTheChoiceTheirCodeGives) {
  struct Case {
    const char* removed;  // below the root
    const char* answers;
    const char* line;  // the box's description line
    int buttons;       // 0 one button, 1 O.K. and Zrušiť
    int status;
  } cases[] = {
      {"upgrzarn", "1", "chýba adresár C:\\ZARN\\UPGRZARN\\", 0, 2},
      {"firma/jour", "1,1", "chýba adresár C:\\ZARN\\FIRMA\\JOUR\\", 1, 0},
      {"firma/jour", "2", "chýba adresár C:\\ZARN\\FIRMA\\JOUR\\", 1, 2},
      {"firma/work", "2", "chýba adresár C:\\ZARN\\FIRMA\\WORK\\", 1, 2},
      {"firma/data", "1", "chýba adresár C:\\ZARN\\FIRMA\\DATA\\", 0, 2},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string inst = dir.path() + "/inst";
    install_demo(inst);
    ASSERT_TRUE(QDir(QString::fromStdString(inst + "/zarn/" + c.removed)).removeRecursively());
    const ProgramRun r = run_logged_in(inst + "/zarn/proghlav", c.answers);
    EXPECT_EQ(r.status, c.status) << c.removed << " " << c.answers;
    const auto boxes = r.boxes();
    ASSERT_FALSE(boxes.empty()) << c.removed;
    const QStringList lines = box_lines(boxes[0]);
    EXPECT_TRUE(lines.join("\n").contains(QString::fromUtf8(c.line))) << lines.join("|").toStdString();
    EXPECT_TRUE(lines.join("\n").contains(QString::fromUtf8("zistite, či niekto nemazal adresáre")))
        << lines.join("|").toStdString();
    EXPECT_EQ((boxes[0]["code"].toInt() % 16) == 1, c.buttons == 1) << c.removed << " code " << boxes[0]["code"].toInt();
  }
}

TEST(Zarntxtw, KeyedLinesAndTheWindowGeometry) {
  const Zarntxtw t = parse_zarntxtw("DSKY:**D\r\nWORK:k\r\nroky:1900   \r\nARFI:\\\r\nXXXX:1\r\nSCRN:1024, 700\r\n"
                                    "PRIV:N\r\nPRIV:A\r\nSCRN:800\r\n");
  EXPECT_EQ(t.dsky, "**D");
  EXPECT_EQ(t.work, "k");
  EXPECT_EQ(t.roky, "1900");
  EXPECT_TRUE(t.arfi);
  EXPECT_EQ(t.priv, "A");  // the last line of a key wins
  EXPECT_EQ(t.scrn, (std::vector<std::string>{"1024, 700", "800"}));

  struct Case {
    const char* value;
    std::optional<int> width, height, left, top;
  } cases[] = {
      {"1024, 700", 1024, 700, std::nullopt, std::nullopt},
      {"1024,700,-10, 20", 1024, 700, -10, 20},
      {",,30", std::nullopt, std::nullopt, 30, std::nullopt},
      {"x,-700", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto g = parse_scrn(c.value);
    if (!c.width && !c.height && !c.left && !c.top) {
      EXPECT_FALSE(g) << c.value;
      continue;
    }
    ASSERT_TRUE(g) << c.value;
    EXPECT_EQ(g->width, c.width) << c.value;
    EXPECT_EQ(g->height, c.height) << c.value;
    EXPECT_EQ(g->left, c.left) << c.value;
    EXPECT_EQ(g->top, c.top) << c.value;
    EXPECT_TRUE(g->centre);
  }
  EXPECT_FALSE(parse_scrn("1024")) << "a value without a comma changes nothing";
}

}  // namespace
