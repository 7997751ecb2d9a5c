// Runs of the test program with the scripted login, as real processes: one to wait for, or one
// left running in its main window until a signal ends it.
#pragma once

#include <QJsonObject>
#include <QProcess>
#include <memory>
#include <string>
#include <vector>

struct ProgramRun {
  int status = -1;
  std::vector<QJsonObject> lines;
  std::vector<QJsonObject> boxes() const;
};

// Reads a transcript file.
std::vector<QJsonObject> read_transcript(const std::string& path);

class Running {
 public:
  // Starts the program in dir with its transcript in `transcript`; returns once the main
  // window's box is in the transcript (the start is over).
  Running(const std::string& dir, const std::string& transcript, const std::string& answers = {});
  ~Running();
  qint64 pid() const { return process_->processId(); }
  // Sends the signal and waits for the end; the exit status (-1 when killed).
  int end_with(int signal);

 private:
  std::unique_ptr<QProcess> process_;
  std::string transcript_;
};

// Runs the program to its end.
ProgramRun run_logged_in(const std::string& dir, const std::string& answers, const std::vector<std::string>& args = {});
