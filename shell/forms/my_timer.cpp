#include "shell/forms/my_timer.h"

#include "runtime/expr/command.h"
#include "shell/core/guard.h"
#include "shell/core/run_context.h"
#include "shell/forms/control_base.h"
#include "shell/util/variables.h"

namespace zarn::forms {

MyTimer::MyTimer(QObject* parent) : QTimer(parent) {
  setInterval(1000);
  connect(this, &QTimer::timeout, this, [this] { tick(); });
  start();
}

void MyTimer::restart() {
  failed_ = false;
  start();
}

void MyTimer::tick() {
  auto command = text(vars(), "my_timer");
  if (!command) return;
  stop();
  bool ok = false;
  core::slot([&] {
    expr::run_command(*command, core::run_context());
    ok = true;
  });
  failed_ = !ok;
  if (ok) start();
}

}  // namespace zarn::forms
