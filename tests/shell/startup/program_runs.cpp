#include "tests/shell/startup/program_runs.h"

#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

std::vector<QJsonObject> ProgramRun::boxes() const {
  std::vector<QJsonObject> out;
  for (const QJsonObject& l : lines)
    if (l.contains("box")) out.push_back(l["box"].toObject());
  return out;
}

std::vector<QJsonObject> read_transcript(const std::string& path) {
  std::vector<QJsonObject> out;
  const QString text = QString::fromStdString(read_file_bytes(path));
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) out.push_back(QJsonDocument::fromJson(line.toUtf8()).object());
  return out;
}

namespace {

std::unique_ptr<QProcess> start(const std::string& dir, const std::string& transcript, const std::string& answers,
                                const std::vector<std::string>& args) {
  auto p = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ZARN_TRANSCRIPT", QString::fromStdString(transcript));
  env.remove("ZARN_SETTINGS");
  if (answers.empty()) env.remove("ZARN_ANSWERS");
  else env.insert("ZARN_ANSWERS", QString::fromStdString(answers));
  p->setProcessEnvironment(env);
  p->setWorkingDirectory(QString::fromStdString(dir));
  QStringList list;
  for (const auto& a : args) list << QString::fromStdString(a);
  p->start(LOGGED_IN_ZARN, list);
  EXPECT_TRUE(p->waitForStarted(10000));
  return p;
}

bool main_window_shown(const std::string& transcript) {
  for (const QJsonObject& l : read_transcript(transcript))
    if (l["form"].toString() == "zarn_menu") return true;
  return false;
}

}  // namespace

Running::Running(const std::string& dir, const std::string& transcript, const std::string& answers)
    : process_(start(dir, transcript, answers, {})), transcript_(transcript) {
  for (int i = 0; i < 300 && !main_window_shown(transcript_); ++i) {
    if (process_->state() == QProcess::NotRunning) break;
    QThread::msleep(20);
  }
  EXPECT_TRUE(main_window_shown(transcript_)) << "the run did not reach its main window";
}

Running::~Running() {
  if (process_->state() != QProcess::NotRunning) {
    process_->kill();
    process_->waitForFinished(5000);
  }
}

int Running::end_with(int signal) {
  ::kill(static_cast<pid_t>(process_->processId()), signal);
  EXPECT_TRUE(process_->waitForFinished(10000));
  return process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
}

ProgramRun run_logged_in(const std::string& dir, const std::string& answers, const std::vector<std::string>& args) {
  TempDir scratch;
  const std::string transcript = scratch.file("t.jsonl");
  auto p = start(dir, transcript, answers, args);
  EXPECT_TRUE(p->waitForFinished(20000));
  ProgramRun r;
  r.status = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
  r.lines = read_transcript(transcript);
  return r;
}
