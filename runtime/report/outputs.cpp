#include "runtime/report/outputs.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrintDialog>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <map>

#include "runtime/disk/replace_file.h"
#include "runtime/error/runtime_error.h"
#include "runtime/report/page_painter.h"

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

}  // namespace

RunResult write_pdf(ReportEngine& engine, const std::string& path, const RunOptions& options) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  RunResult result;
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfDpi);
    writer.setPageLayout(QPageLayout(paper_size(options.paper), QPageLayout::Portrait, QMarginsF()));
    writer.setCreator("zarn");
    QPainter painter;
    DeviceSink sink(writer, painter, kPdfDpi);
    result = engine.run(sink, options);
    require_pages(result, options);
    painter.end();
  }
  write_whole_file(path, buffer.data().constData(), static_cast<size_t>(buffer.data().size()));
  return result;
}

namespace {

RunResult print_on(ReportEngine& engine, QPrinter& printer, const RunOptions& options) {
  std::string name = printer.printerName().toStdString();
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(paper_size(options.paper), QPageLayout::Portrait, QMarginsF()));
  printer.setDocName("zarn");
  QPainter painter;
  DeviceSink sink(printer, painter, printer.resolution());
  RunResult result;
  try {
    result = engine.run(sink, options);
  } catch (const RuntimeError& e) {
    if (e.number() == error::kPrinterNotReady) throw RuntimeError(error::kPrinterNotReady, e.detail(), name);
    throw;
  }
  require_pages(result, options);
  if (!painter.end() || printer.printerState() == QPrinter::Error)
    throw RuntimeError(error::kPrinterNotReady, "job not handed over", name);
  return result;
}

}  // namespace

RunResult print_to(ReportEngine& engine, const std::string& printer_name, const RunOptions& options) {
  QString name = QString::fromStdString(printer_name);
  if (QPrinterInfo::printerInfo(name).isNull())
    throw RuntimeError(error::kPrinterNotReady, "no printer " + printer_name, printer_name);
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(name);
  return print_on(engine, printer, options);
}

RunResult print_with_dialog(ReportEngine& engine, const RunOptions& options, QWidget* parent, bool& cancelled) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, parent);
  cancelled = dialog.exec() != QDialog::Accepted;
  if (cancelled) return {};
  return print_on(engine, printer, options);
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
