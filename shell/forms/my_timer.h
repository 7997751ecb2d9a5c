// The form timer: every second, when a public character variable `my_timer` exists, its text is
// run as a command. The timer stops while the command runs, so that a slow command is not
// entered again, and stays stopped after a command that failed, so that its error does not come
// back every second.
#pragma once

#include <QTimer>

namespace zarn::forms {

class MyTimer : public QTimer {
  Q_OBJECT
 public:
  explicit MyTimer(QObject* parent = nullptr);
  bool failed() const { return failed_; }
  // Starts it again after a failure (a module that put the cause right).
  void restart();

 private:
  void tick();
  bool failed_ = false;
};

}  // namespace zarn::forms
