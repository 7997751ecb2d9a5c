#include "shell/startup/sequence/start_window.h"

#include <memory>

#include "runtime/ui/app_window.h"

namespace zarn::startup {
namespace {
std::unique_ptr<ui::AppWindow> g_window;
}

ui::AppWindow& start_window() {
  if (ui::AppWindow* w = ui::AppWindow::instance()) return *w;
  g_window = std::make_unique<ui::AppWindow>();
  return *g_window;
}

void close_start_window() { g_window.reset(); }

}  // namespace zarn::startup
