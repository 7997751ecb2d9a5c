// The choice of a printer among those the run time knows (the system's and "PDF"): a small
// modal list, Enter or "OK" takes the printer, Esc keeps the current one.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace zarn::print {

std::optional<std::string> pick_printer(QWidget* parent);

}  // namespace zarn::print
