// The destinations of a report run: PDF made here without any printer driver (also the
// printer file), a printer named as the system knows it (CUPS through Qt Print Support), and
// plain text of 200 columns and 65 lines a page without control characters.
#pragma once

#include <string>
#include <vector>

class QWidget;

#include "runtime/report/report_engine.h"

namespace runtime::report {

RunResult write_pdf(ReportEngine& engine, const std::string& path, const RunOptions& options = {});
// A printer of the print system by its name. The printer errors: 1957 no printer of that name
// is installed (any more), 1956 the print system refuses jobs for it, 125 it is stopped or the
// job was not handed over, 1958 its print engine does not start.
RunResult print_to(ReportEngine& engine, const std::string& printer, const RunOptions& options = {});
// A job to a printer of the catalogue: the pseudo-printer "PDF" writes the job's PDF file
// (named after layout_name and the moment) into its directory, error 124 when it has none;
// any other goes to the print system as print_to.
RunResult print_job(ReportEngine& engine, const std::string& printer, const std::string& layout_name,
                    const RunOptions& options = {});
// Pages laid out already (the preview's) as the same job.
void print_pages(const std::vector<Page>& pages, const PageGeometry& paper, const std::string& printer,
                 const std::string& layout_name);
// The printer panel: the system's printer dialog first (printer, copies, pages), a modal form
// of the run time (tests script it); nothing is printed when it is cancelled (then `cancelled`
// is set). The dialog starts on `printer` when the print system has it.
RunResult print_with_dialog(ReportEngine& engine, const RunOptions& options, QWidget* parent, bool& cancelled,
                            const std::string& printer = {});
RunResult write_plain_text(ReportEngine& engine, const std::string& path, const RunOptions& options = {});

// The plain-text page: lines and columns, and how a page is turned into them.
inline constexpr int kTextColumns = 200;
inline constexpr int kTextLines = 65;
std::string plain_text_page(const Page& page, const PageGeometry& paper);

}  // namespace runtime::report
