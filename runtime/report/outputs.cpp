#include "runtime/report/outputs.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrintDialog>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "runtime/disk/replace_file.h"
#include "runtime/error/runtime_error.h"
#include "runtime/ui/forms.h"
#include "runtime/report/page_painter.h"
#include "runtime/report/printer_catalogue.h"
#include "runtime/report/printer_state.h"
#include "runtime/disk/host_path.h"

namespace runtime::report {

namespace {

constexpr int kPdfDpi = 1200;

QPageSize paper_size(const PageGeometry& paper) {
  return QPageSize(QSizeF(paper.width / kUnitsPerInch, paper.height / kUnitsPerInch), QPageSize::Inch);
}

void write_whole_file(const std::string& path, const char* data, size_t size) {
  disk::replace_file(path, [&](disk::File& file) { file.write_at(data, size, 0); });
}

// A page range that holds no page of the report is an error, not an empty document.
void require_pages(const RunResult& result, const RunOptions& options) {
  if (result.pages_output > 0) return;
  throw RuntimeError(error::kInvalidArgument, "pages " + std::to_string(options.first_page) + "-" +
                                                  std::to_string(options.last_page) + ": the report has " +
                                                  std::to_string(result.pages) + " pages");
}

class TextSink : public PageSink {
 public:
  explicit TextSink(const PageGeometry& paper) : paper_(paper) {}
  void page(const Page& page) override { text_ += plain_text_page(page, paper_); }
  const std::string& text() const { return text_; }

 private:
  const PageGeometry& paper_;
  std::string text_;
};

// A run or a replay of pages into a sink.
using Fill = std::function<RunResult(PageSink& sink)>;

RunResult pdf_into(const std::string& path, const PageGeometry& paper, const Fill& fill) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  RunResult result;
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfDpi);
    writer.setPageLayout(QPageLayout(paper_size(paper), QPageLayout::Portrait, QMarginsF()));
    writer.setCreator("zarn");
    QPainter painter;
    DeviceSink sink(writer, painter, kPdfDpi);
    result = fill(sink);
    painter.end();
  }
  write_whole_file(path, buffer.data().constData(), static_cast<size_t>(buffer.data().size()));
  return result;
}

// The printer's errors name the printer; a print engine that does not start is its driver's.
RunResult print_on(QPrinter& printer, const PageGeometry& paper, const Fill& fill) {
  std::string name = printer.printerName().toStdString();
  if (!printer.isValid()) throw RuntimeError(error::kPrinterDriver, "no print engine", name);
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(paper_size(paper), QPageLayout::Portrait, QMarginsF()));
  printer.setDocName("zarn");
  QPainter painter;
  DeviceSink sink(printer, painter, printer.resolution());
  RunResult result;
  try {
    result = fill(sink);
  } catch (const RuntimeError& e) {
    if (e.number() == error::kPrinterDriver) throw RuntimeError(error::kPrinterDriver, e.detail(), name);
    throw;
  }
  if (!painter.end() || printer.printerState() == QPrinter::Error)
    throw RuntimeError(error::kPrinterNotReady, "job not handed over", name);
  return result;
}

RunResult print_named(const std::string& printer_name, const PageGeometry& paper, const Fill& fill) {
  check_printer_ready(printer_name);
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(QString::fromStdString(printer_name));
  return print_on(printer, paper, fill);
}

RunResult job(const std::string& printer, const std::string& layout_name, const PageGeometry& paper, const Fill& fill) {
  if (!is_pdf_printer(printer)) return print_named(printer, paper, fill);
  if (pdf_directory().empty()) throw RuntimeError(error::kPrinterRedirection, "the PDF printer has no directory", printer);
  if (!disk::is_directory(pdf_directory()))
    throw RuntimeError(error::kPrinterRedirection, "no directory " + pdf_directory(), pdf_directory());
  return pdf_into(pdf_job_path(layout_name), paper, fill);
}

Fill run_of(ReportEngine& engine, const RunOptions& options) {
  return [&engine, &options](PageSink& sink) {
    RunResult result = engine.run(sink, options);
    require_pages(result, options);
    return result;
  };
}

Fill replay_of(const std::vector<Page>& pages) {
  return [&pages](PageSink& sink) {
    RunResult result;
    for (const Page& page : pages) sink.page(page);
    result.pages = result.pages_output = static_cast<int>(pages.size());
    return result;
  };
}

}  // namespace

RunResult write_pdf(ReportEngine& engine, const std::string& path, const RunOptions& options) {
  return pdf_into(path, options.paper, run_of(engine, options));
}

RunResult print_to(ReportEngine& engine, const std::string& printer_name, const RunOptions& options) {
  return print_named(printer_name, options.paper, run_of(engine, options));
}

RunResult print_job(ReportEngine& engine, const std::string& printer, const std::string& layout_name,
                    const RunOptions& options) {
  return job(printer, layout_name, options.paper, run_of(engine, options));
}

void print_pages(const std::vector<Page>& pages, const PageGeometry& paper, const std::string& printer,
                 const std::string& layout_name) {
  job(printer, layout_name, paper, replay_of(pages));
}

RunResult print_with_dialog(ReportEngine& engine, const RunOptions& options, QWidget* parent, bool& cancelled,
                            const std::string& start_on) {
  QPrinter printer(QPrinter::HighResolution);
  if (!start_on.empty() && !is_pdf_printer(start_on)) printer.setPrinterName(QString::fromStdString(start_on));
  QPrintDialog dialog(&printer, parent);
  cancelled = zarn::ui::run_modal(dialog) != QDialog::Accepted;
  if (cancelled) return {};
  if (printer.outputFormat() == QPrinter::NativeFormat) check_printer_ready(printer.printerName().toStdString());
  return print_on(printer, options.paper, run_of(engine, options));
}

RunResult write_plain_text(ReportEngine& engine, const std::string& path, const RunOptions& options) {
  TextSink sink(options.paper);
  RunResult result = engine.run(sink, options);
  require_pages(result, options);
  write_whole_file(path, sink.text().data(), sink.text().size());
  return result;
}

std::string plain_text_page(const Page& page, const PageGeometry& paper) {
  const double column = paper.width / kTextColumns, line = paper.height / kTextLines;
  // Each distinct row of the page gets a line of its own, where its place on the paper puts it
  // or below the row above: rows closer than a line never overwrite each other, and a page with
  // more rows than lines goes on in a further 65 lines instead of losing any.
  std::map<long, int> lines_of_rows;
  for (const DrawItem& item : page.items)
    if (item.kind == DrawItem::Kind::kText && !item.text.empty()) lines_of_rows[std::lround(item.y / 10)] = 0;
  int next = 0;
  for (auto& [row, at] : lines_of_rows) {
    at = std::max(next, static_cast<int>(std::floor(static_cast<double>(row) * 10 / line)));
    next = at + 1;
  }
  int pages = std::max(1, (next + kTextLines - 1) / kTextLines);
  std::vector<std::string> grid(static_cast<size_t>(kTextLines * pages), std::string(kTextColumns, ' '));
  for (const DrawItem& item : page.items) {
    if (item.kind != DrawItem::Kind::kText || item.text.empty()) continue;
    std::string& out = grid[static_cast<size_t>(lines_of_rows[std::lround(item.y / 10)])];
    int length = static_cast<int>(item.text.size());
    int start = static_cast<int>(std::lround(item.x / column));
    if (item.align == 1) start = static_cast<int>(std::lround((item.x + item.width) / column)) - length;
    if (item.align == 2) start = static_cast<int>(std::lround((item.x + item.width / 2) / column)) - length / 2;
    start = std::max(start, 0);
    for (int i = 0; i < length && start + i < kTextColumns; ++i) {
      unsigned char c = static_cast<unsigned char>(item.text[static_cast<size_t>(i)]);
      out[static_cast<size_t>(start + i)] = c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
    }
  }
  std::string text;
  for (std::string& l : grid) {
    l.erase(l.find_last_not_of(' ') + 1);
    text += l;
    text += '\n';
  }
  return text;
}

}  // namespace runtime::report
