// The transcript of a run, for tests and for support. When the environment variable
// ZARN_TRANSCRIPT names a file, one JSON object per line is appended to it for every message box,
// wait-window text and form shown, and the end of the run; each line is flushed at once, so that
// a run that dies leaves every line written before. Unset, nothing is written and nothing changes.
//
// Only what the screen shows goes in: callers never hand over a password or a scrambled field.
//
// ZARN_ANSWERS holds the answers (1 to 7) that message boxes take in order instead of waiting for
// a user; once they are used up, boxes wait again (or, in programs without a user, take their
// default button).
#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

class QWidget;

namespace zarn::ui {

bool transcript_enabled();
// Appends the object as one line.
void transcript(const QJsonObject& line);
// {"form": NAME, "caption": ...}: a form shown, named by its object name. Modal forms are
// written by run_modal; modeless ones by whoever shows them. A form without an object name, or
// one that writes a record of its own (the message box), is left out.
void transcript_form(const QWidget& form);
// {"end": STATUS}, the last line of a run.
void transcript_end(int status);
// {"error": TEXT}: something the transcript's reader must know went wrong (an answer a box does
// not offer).
void transcript_error(const QString& text);

// The form property that keeps a form out of transcript_form.
inline constexpr const char* kOwnTranscript = "zarn_own_transcript";

// The next answer of ZARN_ANSWERS, or nothing when the list is unset or used up.
std::optional<int> next_scripted_answer();
// Takes the answers from this text instead of the environment (zarnadm's --answers).
void set_scripted_answers(const QString& list);

}  // namespace zarn::ui
