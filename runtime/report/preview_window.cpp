#include "runtime/report/preview_window.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "runtime/error/runtime_error.h"
#include "runtime/report/outputs.h"
#include "runtime/ui/forms.h"
#include "runtime/report/page_painter.h"
#include "runtime/report/printer_catalogue.h"

namespace runtime::report {

namespace {

constexpr double kScreenDpi = 96;

class KeepingSink : public PageSink {
 public:
  explicit KeepingSink(std::vector<Page>& pages) : pages_(pages) {}
  void page(const Page& page) override { pages_.push_back(page); }

 private:
  std::vector<Page>& pages_;
};

}  // namespace

PreviewWindow::PreviewWindow(ReportEngine& engine, const RunOptions& options, bool printer_panel, QWidget* parent)
    : QDialog(parent), paper_(options.paper), printer_panel_(printer_panel) {
  KeepingSink sink(pages_);
  engine.run(sink, options);
  setWindowTitle(QString::fromUtf8("Náhľad tlače"));
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  previous_ = new QPushButton(QString::fromUtf8("< Predchádzajúca"), this);
  next_ = new QPushButton(QString::fromUtf8("Nasledujúca >"), this);
  counter_ = new QLabel(this);
  auto* print_button = print_button_ = new QPushButton(QString::fromUtf8("Tlačiť"), this);
  print_button->setObjectName("print");
  auto* close = new QPushButton(QString::fromUtf8("Koniec"), this);
  for (QWidget* w : {static_cast<QWidget*>(previous_), static_cast<QWidget*>(next_), static_cast<QWidget*>(counter_),
                     static_cast<QWidget*>(print_button), static_cast<QWidget*>(close)})
    buttons->addWidget(w);
  layout->addLayout(buttons);
  auto* scroll = new QScrollArea(this);
  image_ = new QLabel(scroll);
  scroll->setWidget(image_);
  layout->addWidget(scroll);
  connect(previous_, &QPushButton::clicked, this, [this] { show_page(current_ - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { show_page(current_ + 1); });
  connect(print_button, &QPushButton::clicked, this, &PreviewWindow::print);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  resize(900, 1000);
  show_page(0);
}

void PreviewWindow::show_page(int index) {
  if (pages_.empty()) {
    counter_->setText(QString::fromUtf8("Žiadna strana"));
    return;
  }
  current_ = std::clamp(index, 0, page_count() - 1);
  QImage sheet(static_cast<int>(paper_.width * kScreenDpi / kUnitsPerInch),
               static_cast<int>(paper_.height * kScreenDpi / kUnitsPerInch), QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  painter.setRenderHint(QPainter::Antialiasing);
  PagePainter(kScreenDpi).paint(painter, pages_[static_cast<size_t>(current_)]);
  painter.end();
  image_->setPixmap(QPixmap::fromImage(sheet));
  image_->resize(sheet.size());
  counter_->setText(QString::fromUtf8("Strana %1 z %2").arg(current_ + 1).arg(page_count()));
  previous_->setEnabled(current_ > 0);
  next_->setEnabled(current_ + 1 < page_count());
}

bool PreviewWindow::print_pages(QPrinter& printer) {
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(
      QPageSize(QSizeF(paper_.width / kUnitsPerInch, paper_.height / kUnitsPerInch), QPageSize::Inch),
      QPageLayout::Portrait, QMarginsF()));
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  DeviceSink sink(printer, painter, printer.resolution());
  for (const Page& page : pages_) sink.page(page);
  return painter.end();
}

void PreviewWindow::show_only() { print_button_->hide(); }

void PreviewWindow::print() {
  auto job = [this] {
    if (!printer_panel_) {
      report::print_pages(pages_, paper_, current_printer(), layout_name_);
      return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (zarn::ui::run_modal(dialog) != QDialog::Accepted) return;
    if (!print_pages(printer)) throw RuntimeError(error::kPrinterDriver, "the device refused the job");
  };
  if (runner_) return runner_(job);
  try {
    job();
  } catch (const RuntimeError& e) {
    counter_->setText(QString::fromStdString(e.what()));
  }
}

}  // namespace runtime::report
