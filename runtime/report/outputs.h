// The destinations of a report run: PDF made here without any printer driver (also the
// printer file), a printer named as the system knows it (CUPS through Qt Print Support), and
// plain text of 200 columns and 65 lines a page without control characters.
#pragma once

#include <string>

class QWidget;

#include "runtime/report/report_engine.h"

namespace runtime::report {

RunResult write_pdf(ReportEngine& engine, const std::string& path, const RunOptions& options = {});
// Error 125 when no printer of that name is installed or the job cannot be handed over.
RunResult print_to(ReportEngine& engine, const std::string& printer, const RunOptions& options = {});
// The printer panel: the system's printer dialog first (printer, copies, pages); nothing is
// printed when it is cancelled (then `cancelled` is set).
RunResult print_with_dialog(ReportEngine& engine, const RunOptions& options, QWidget* parent, bool& cancelled);
RunResult write_plain_text(ReportEngine& engine, const std::string& path, const RunOptions& options = {});

// The plain-text page: lines and columns, and how a page is turned into them.
inline constexpr int kTextColumns = 200;
inline constexpr int kTextLines = 65;
std::string plain_text_page(const Page& page, const PageGeometry& paper);

}  // namespace runtime::report
