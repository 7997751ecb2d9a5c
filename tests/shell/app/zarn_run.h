// The real zarn as a child process on Qt's offscreen platform, with a transcript and answers.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <string>
#include <vector>

struct ZarnRun {
  int status = -1;
  std::vector<QJsonObject> lines;  // the transcript
  std::string err;
  // The boxes of the transcript, in order.
  std::vector<QJsonObject> boxes() const;
};

struct ZarnOptions {
  std::string dir;        // working directory
  std::string answers;    // ZARN_ANSWERS; empty: unset
  std::string settings;   // ZARN_SETTINGS; empty: unset
};

ZarnRun run_zarn(const std::vector<std::string>& args, const ZarnOptions& options);

// A box's lines as UTF-8 texts.
QStringList box_lines(const QJsonObject& box);

// Runs a python3-dbf script with the table open as `t` (modules dbf, sys, datetime imported);
// its standard output. A table without the extension ".dbf" is read from a copy.
std::string python_dbf(const std::string& script, const std::string& table, bool writable = false);

// Makes a demo installation with the real zarnadm; its directory is dir. Fails the test when
// zarnadm does.
void install_demo(const std::string& dir, const std::vector<std::string>& options = {});
