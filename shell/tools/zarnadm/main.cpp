// zarnadm: the installation's maintenance program. It opens, creates, upgrades and reindexes the
// system tables through the same opener as the shell, and repairs table headers, with nobody
// logged in. Every message box it meets is written to standard error and answered: with the
// answers of --answers (or ZARN_ANSWERS) in order, then with its default button.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "runtime/dbf/codepage.h"
#include "runtime/error/runtime_error.h"
#include "runtime/ui/transcript.h"
#include "shell/dialogs/mess_box.h"
#include "shell/tables/opener.h"
#include "shell/tools/zarnadm/command.h"

namespace {

std::string utf8(const std::string& text) { return runtime::dbf::to_utf8(text, 1250); }

// Each box as lines on standard error with the answer it took: one of the given answers in
// order, then its default button.
void print_boxes() {
  zarn::dialogs::set_unattended([](const zarn::MessBoxCall& call, int answer) {
    std::string text = "box: " + utf8(call.title) + "\n";
    size_t last = call.lines.size();
    while (last > 0 && call.lines[last - 1].empty()) --last;
    for (size_t i = 0; i < last; ++i) text += "  " + utf8(call.lines[i]) + "\n";
    text += "  answer: " + std::to_string(answer) + "\n";
    std::fputs(text.c_str(), stderr);
  });
}

// Qt's notes of the offscreen platform (a window it cannot raise) are no news to an administrator.
void quiet_platform_notes(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (text.contains("does not support raise") || text.contains("XDG_RUNTIME_DIR")) return;
  if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void usage() {
  std::fputs("usage: zarnadm [--answers LIST] COMMAND ...\n", stderr);
  for (const auto& c : zarnadm::commands()) std::fprintf(stderr, "  zarnadm %s\n", c.usage.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler(quiet_platform_notes);
  QApplication app(argc, argv);
  std::vector<std::string> words(argv + 1, argv + argc);
  std::string answers;  // --answers; without it ZARN_ANSWERS is read where boxes are answered
  if (words.size() >= 2 && words[0] == "--answers") {
    answers = words[1];
    words.erase(words.begin(), words.begin() + 2);
  }
  if (words.empty()) {
    usage();
    return 2;
  }
  const zarnadm::Command* command = nullptr;
  for (const auto& c : zarnadm::commands())
    if (c.name == words[0]) command = &c;
  if (!command) {
    usage();
    return 2;
  }
  zarnadm::Args args;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.rfind("--", 0) != 0) {
      args.positional.push_back(w);
      continue;
    }
    const std::string name = w.substr(2);
    const bool is_flag = std::find(command->flags.begin(), command->flags.end(), name) != command->flags.end();
    if (name == "answers" && i + 1 < words.size()) {
      answers = words[++i];
    } else if (is_flag) {
      args.options.emplace_back(name, "");
    } else if (i + 1 < words.size()) {
      args.options.emplace_back(name, words[++i]);
    } else {
      std::fprintf(stderr, "zarnadm: --%s needs a value\n", name.c_str());
      return 2;
    }
  }
  if (!answers.empty()) zarn::ui::set_scripted_answers(QString::fromStdString(answers));
  print_boxes();
  int status = 2;
  try {
    status = command->run(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zarnadm: %s\n", e.what());
  }
  zarn::tables::close_all_tables();
  zarn::ui::transcript_end(status);
  return status;
}
