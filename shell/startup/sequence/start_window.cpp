#include "shell/startup/sequence/start_window.h"

#include "runtime/ui/app_window.h"

namespace zarn::startup {
namespace {
// Not an owner with a destructor of its own: when the X server goes away, Qt ends the process
// with exit(), and a window destroyed among the static objects then, with the display gone,
// crashed the run before the other static objects (the open tables) were closed.
ui::AppWindow* g_window = nullptr;
}

ui::AppWindow& start_window() {
  if (ui::AppWindow* w = ui::AppWindow::instance()) return *w;
  g_window = new ui::AppWindow;
  return *g_window;
}

void close_start_window() {
  delete g_window;
  g_window = nullptr;
}

}  // namespace zarn::startup
