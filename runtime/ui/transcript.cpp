#include "runtime/ui/transcript.h"

#include <QFile>
#include <QJsonDocument>
#include <QStringList>
#include <QWidget>
#include <deque>

namespace zarn::ui {
namespace {

// Opened at the first line and kept open: appending with one write per line, flushed.
QFile* transcript_file() {
  static QFile* file = [] () -> QFile* {
    const QString path = qEnvironmentVariable("ZARN_TRANSCRIPT");
    if (path.isEmpty()) return nullptr;
    auto* f = new QFile(path);
    if (!f->open(QIODevice::WriteOnly | QIODevice::Append)) {
      delete f;
      return nullptr;
    }
    return f;
  }();
  return file;
}

std::deque<int> parse_answers(const QString& list) {
  std::deque<int> answers;
  for (const QString& part : list.split(',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int n = part.trimmed().toInt(&ok);
    // Kept even when out of range: the box writes the error and takes its default.
    answers.push_back(ok ? n : 0);
  }
  return answers;
}

std::deque<int>& answers() {
  static std::deque<int> list = parse_answers(qEnvironmentVariable("ZARN_ANSWERS"));
  return list;
}

}  // namespace

bool transcript_enabled() { return transcript_file() != nullptr; }

void transcript(const QJsonObject& line) {
  QFile* f = transcript_file();
  if (f == nullptr) return;
  f->write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
  f->flush();
}

void transcript_form(const QWidget& form) {
  if (!transcript_enabled() || form.objectName().isEmpty() || form.property(kOwnTranscript).toBool())
    return;
  transcript(QJsonObject{{"form", form.objectName()}, {"caption", form.windowTitle()}});
}

void transcript_end(int status) { transcript(QJsonObject{{"end", status}}); }

void transcript_error(const QString& text) { transcript(QJsonObject{{"error", text}}); }

std::optional<int> next_scripted_answer() {
  if (answers().empty()) return std::nullopt;
  const int n = answers().front();
  answers().pop_front();
  return n;
}

void set_scripted_answers(const QString& list) { answers() = parse_answers(list); }

}  // namespace zarn::ui
