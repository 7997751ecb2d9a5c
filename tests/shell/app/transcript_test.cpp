// The real program with ZARN_TRANSCRIPT and ZARN_ANSWERS: each box is written with its lines and
// answer, an answer the box does not offer is an error line and the default button, and the end
// is the last line.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<QJsonObject> transcript_lines(const std::string& path) {
  std::vector<QJsonObject> lines;
  const QString text = QString::fromStdString(read_file_bytes(path));
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    lines.push_back(doc.object());
  }
  return lines;
}

TEST(Transcript, BoxesAreWrittenWithTheirAnswersAndTheEndComesLast) {
  struct Case {
    const char* answers;
    int answer;
    bool error;
  } cases[] = {
      {"1", 1, false},  // the greeting has one button, O.K.
      {"6", 1, true},   // Áno is not offered: an error, then the default button
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.file("transcript.jsonl");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("ZARN_TRANSCRIPT", path.c_str(), 1);
    setenv("ZARN_ANSWERS", c.answers, 1);
    const ChildResult r = run_child(bin_path("zarn"), {});
    unsetenv("ZARN_TRANSCRIPT");
    unsetenv("ZARN_ANSWERS");
    ASSERT_EQ(r.exit_status, 0) << r.err;

    const std::vector<QJsonObject> lines = transcript_lines(path);
    ASSERT_EQ(lines.size(), c.error ? 3u : 2u) << c.answers;
    EXPECT_EQ(lines[0].contains("error"), c.error) << c.answers;
    const QJsonObject box = lines[lines.size() - 2]["box"].toObject();
    EXPECT_EQ(box["title"].toString(), "ZARNUC");
    EXPECT_EQ(box["lines"].toArray(),
              (QJsonArray{QString::fromUtf8("Vitajte v systéme ZARNUC."), "",
                          QString::fromUtf8("Prihlásenie a moduly sa pripravujú.")}));
    EXPECT_EQ(box["bold"].toArray(), QJsonArray{1});
    EXPECT_FALSE(box["separator"].toBool());
    EXPECT_EQ(box["code"].toInt(), 64);
    EXPECT_EQ(box["answer"].toInt(), c.answer) << c.answers;
    EXPECT_EQ(lines.back(), (QJsonObject{{"end", 0}}));
  }
}

}  // namespace
