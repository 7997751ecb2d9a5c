// The real program with ZARN_TRANSCRIPT and ZARN_ANSWERS: each box is written with its lines and
// answer, an answer the box does not offer is an error line and the default button, and the end
// is the last line.
#include <gtest/gtest.h>

#include "tests/shell/app/zarn_run.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(Transcript, BoxesAreWrittenWithTheirAnswersAndTheEndComesLast) {
  TempDir dir;
  install_demo(dir.path() + "/inst");
  struct Case {
    const char* answers;
    int answer;
    bool error;
  } cases[] = {
      {"1", 1, false},  // the launch check's box has one button, O.K.
      {"6", 1, true},   // Áno is not offered: an error, then the default button
  };
  for (const Case& c : cases) {
    const ZarnRun r = run_zarn({"ABCDEFGHI"}, {dir.path() + "/inst/zarn/proghlav", c.answers, ""});
    ASSERT_EQ(r.status, 1) << r.err;
    ASSERT_EQ(r.lines.size(), c.error ? 3u : 2u) << c.answers;
    EXPECT_EQ(r.lines[0].contains("error"), c.error) << c.answers;
    const QJsonObject box = r.lines[r.lines.size() - 2]["box"].toObject();
    EXPECT_EQ(box["title"].toString(), "CHYBA VYVOLANIA PROGRAMU");
    EXPECT_EQ(box["bold"].toArray(), QJsonArray{});
    EXPECT_FALSE(box["separator"].toBool());
    EXPECT_EQ(box["code"].toInt(), 16);
    EXPECT_EQ(box["answer"].toInt(), c.answer) << c.answers;
    EXPECT_EQ(r.lines.back(), (QJsonObject{{"end", 1}}));
  }
}

}  // namespace
