// gen_grid: builds the grid of the current browse (robflt_por) on a container with its labels,
// its colour rules and the module's columns and totals boxes (proc_grid.uvod).
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace zarn::browse {

class Mojgrid;

struct GridOptions {
  std::string block;                   // a logical expression: blocked rows; "" none
  int start_column = 1;                // the column the cursor starts in
  std::optional<bool> edit_look = {};  // forces the editable look on or off
};

// name: the grid's object name; a leading "-" builds it without the totals rows ("Celkom",
// "Označ.") and without the S key. left, top: offsets in pixels.
Mojgrid* gen_grid(QWidget* container, const std::string& name, int left, int top,
                  const GridOptions& options = {});

// Whether browse j was built with totals rows.
bool has_totals(int browse);

}  // namespace zarn::browse
