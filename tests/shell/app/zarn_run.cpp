#include "tests/shell/app/zarn_run.h"

#include <QJsonDocument>
#include <cstdlib>
#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

std::vector<QJsonObject> ZarnRun::boxes() const {
  std::vector<QJsonObject> out;
  for (const QJsonObject& l : lines)
    if (l.contains("box")) out.push_back(l["box"].toObject());
  return out;
}

namespace {

void set_or_unset(const char* name, const std::string& value) {
  if (value.empty()) unsetenv(name);
  else setenv(name, value.c_str(), 1);
}

}  // namespace

ZarnRun run_zarn(const std::vector<std::string>& args, const ZarnOptions& options) {
  TempDir scratch;
  const std::string transcript = scratch.file("transcript.jsonl");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("ZARN_TRANSCRIPT", transcript.c_str(), 1);
  set_or_unset("ZARN_ANSWERS", options.answers);
  set_or_unset("ZARN_SETTINGS", options.settings);
  const ChildResult r = run_child(bin_path("zarn"), args, "", options.dir);
  unsetenv("ZARN_TRANSCRIPT");
  unsetenv("ZARN_ANSWERS");
  unsetenv("ZARN_SETTINGS");
  ZarnRun run;
  run.status = r.exit_status;
  run.err = r.err;
  const QString text = QString::fromStdString(read_file_bytes(transcript));
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    run.lines.push_back(doc.object());
  }
  return run;
}

QStringList box_lines(const QJsonObject& box) {
  QStringList out;
  for (const auto& v : box["lines"].toArray()) out << v.toString();
  return out;
}

void install_demo(const std::string& dir, const std::vector<std::string>& options) {
  std::vector<std::string> args = {"install", dir};
  args.insert(args.end(), options.begin(), options.end());
  const ChildResult r = run_child(bin_path("zarnadm"), args);
  ASSERT_EQ(r.exit_status, 0) << r.err;
}

std::string python_dbf(const std::string& script, const std::string& table, bool writable) {
  TempDir copy;
  std::string path = table;
  if (!table.ends_with(".dbf")) {
    path = copy.file("table.dbf");
    write_file_bytes(path, read_file_bytes(table));
  }
  const std::string open = writable ? "t.open(dbf.READ_WRITE)\n" : "t.open()\n";
  const ChildResult r =
      run_child("/usr/bin/python3", {"-c", "import dbf, sys, datetime\nt = dbf.Table(sys.argv[1]); " + open + script, path});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  return r.out;
}
