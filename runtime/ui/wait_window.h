// The wait window: a one-line notice at the top right of the application
// window for messages that need no answer. Three styles are in use: "<< >>"
// around progress notes, "!! !!" around rejected input, "** **" around keys
// that do nothing on the current screen.
#pragma once

#include <QString>
#include <optional>

namespace zarn::ui {

QString progress_note(const QString& text);   // "<< text >>"
QString rejected_note(const QString& text);   // "!! text !!"
QString inert_note(const QString& text);      // "** text **"

struct WaitOptions {
  bool wait = false;                 // wait for a key or a click before returning
  std::optional<double> timeout_s;   // stop waiting, and take the window away, after this
};

// Shows the text. Without waiting it returns at once and the window stays
// until the next key, click or clear_wait_window(); with waiting it returns
// when a key or click ends it (or the timeout does) and the window is gone.
// Returns true when a key or click ended the wait.
bool wait_window(const QString& text, WaitOptions options = {});
void clear_wait_window();

// What the window shows now (empty when it is not shown), and what it showed last.
QString wait_window_text();
QString last_wait_window_text();

}  // namespace zarn::ui
