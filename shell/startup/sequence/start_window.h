// The application window of a run, made by the start and removed by the end.
#pragma once

namespace zarn::ui {
class AppWindow;
}

namespace zarn::startup {

// The run's window: the one there is, or a new one owned by the start.
ui::AppWindow& start_window();
void close_start_window();

}  // namespace zarn::startup
