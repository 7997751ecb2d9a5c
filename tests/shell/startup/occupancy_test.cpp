// Workspace occupancy between two real processes of one network installation, in the modes I,
// W and C; a flag left by a killed run; and the end by SIGTERM, which releases the flag.
#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>

#include "tests/shell/app/zarn_run.h"
#include "tests/shell/startup/program_runs.h"
#include "tests/support/temp_dir.h"

namespace {

class Occupancy : public ::testing::Test {
 protected:
  void SetUp() override {
    inst_ = dir_.path() + "/inst";
    install_demo(inst_, {"--kind", "network"});
  }
  void set_mode(const char* mode) {
    write_file_bytes(inst_ + "/zarn/vavuvuza/zarntxtw.par", std::string("WORK:") + mode + "\r\n");
  }
  std::string program_dir() const { return inst_ + "/zarn/proghlav"; }
  std::string flag() const { return inst_ + "/zarn/firma/work/obsadene.tmp"; }
  bool flag_exists() const { return QFile::exists(QString::fromStdString(flag())); }

  TempDir dir_;
  std::string inst_;
};

TEST_F(Occupancy, ASecondRunFindsTheWorkspaceHeldAndLeavesTheFlagToTheFirst) {
  struct Case {
    const char* mode;
    bool tracked;
    int icon;
  } cases[] = {{"I", false, 0}, {"W", true, 64}, {"C", true, 16}};
  for (const Case& c : cases) {
    set_mode(c.mode);
    Running first(program_dir(), dir_.file(std::string("first-") + c.mode + ".jsonl"));
    EXPECT_EQ(flag_exists(), c.tracked) << c.mode;
    const ProgramRun second = run_logged_in(program_dir(), c.tracked ? "1,1" : "1");
    EXPECT_EQ(second.status, 0) << c.mode;
    const auto boxes = second.boxes();
    ASSERT_EQ(boxes.size(), c.tracked ? 2u : 1u) << c.mode;
    if (c.tracked) {
      EXPECT_EQ(boxes[0]["title"].toString(), QString::fromUtf8("systém ZARNUC: správa o chybe"));
      EXPECT_EQ(box_lines(boxes[0]), QStringList{QString::fromUtf8("váš pracovný work je už obsadený")}) << c.mode;
      EXPECT_EQ(boxes[0]["code"].toInt(), c.icon) << c.mode;
    }
    EXPECT_EQ(flag_exists(), c.tracked) << c.mode << ": the second run took the first run's flag away";
    EXPECT_EQ(first.end_with(SIGTERM), 0) << c.mode;
    EXPECT_FALSE(flag_exists()) << c.mode;
    const auto first_lines = read_transcript(dir_.file(std::string("first-") + c.mode + ".jsonl"));
    ASSERT_FALSE(first_lines.empty());
    EXPECT_EQ(first_lines.back(), (QJsonObject{{"end", 0}})) << c.mode;
  }
}

TEST_F(Occupancy, AFlagLeftByAKilledRunIsTakenOverByTheNext) {
  set_mode("C");
  {
    Running killed(program_dir(), dir_.file("killed.jsonl"));
    EXPECT_EQ(killed.end_with(SIGKILL), -1);
  }
  ASSERT_TRUE(flag_exists()) << "a killed run cannot remove its flag";
  const ProgramRun next = run_logged_in(program_dir(), "1");
  EXPECT_EQ(next.status, 0);
  ASSERT_EQ(next.boxes().size(), 1u) << "no occupancy message for a stale flag";
  EXPECT_EQ(next.boxes()[0]["title"].toString(), QString::fromUtf8("HLAVNÉ MENU"));
  EXPECT_FALSE(flag_exists()) << "the run that took the flag over deletes it at its end";
}

// A workspace directory that is not there (the company's directories not tested, AFRM:+) is
// reported unless users get their workspaces made for them (AWRK:+); the start goes on.
TEST_F(Occupancy, AMissingWorkspaceIsReportedAndTheStartGoesOn) {
  ASSERT_TRUE(QDir(QString::fromStdString(inst_ + "/zarn/firma/work")).removeRecursively());
  struct Case {
    const char* settings;
    std::size_t boxes;
  } cases[] = {{"WORK:C\r\nAFRM:+\r\n", 2}, {"WORK:C\r\nAFRM:+\r\nAWRK:+\r\n", 1}};
  for (const Case& c : cases) {
    write_file_bytes(inst_ + "/zarn/vavuvuza/zarntxtw.par", c.settings);
    const ProgramRun r = run_logged_in(program_dir(), "1,1");
    EXPECT_EQ(r.status, 0) << c.settings;
    const auto boxes = r.boxes();
    ASSERT_EQ(boxes.size(), c.boxes) << c.settings;
    if (c.boxes == 2) {
      EXPECT_EQ(box_lines(boxes[0]), QStringList{QString::fromUtf8("váš pracovný work neexistuje")});
      EXPECT_EQ(boxes[0]["code"].toInt(), 16);
    }
  }
}

TEST_F(Occupancy, SighupEndsTheRunInOrder) {
  set_mode("W");
  Running run(program_dir(), dir_.file("hup.jsonl"));
  ASSERT_TRUE(flag_exists());
  EXPECT_EQ(run.end_with(SIGHUP), 0);
  EXPECT_FALSE(flag_exists());
}

}  // namespace
