// The screen preview of a report run: the pages as the printer gets them, one at a time, with
// printing from the preview (through the printer dialog when the printer panel is on, else to
// the current printer).
#pragma once

#include <QDialog>
#include <vector>

#include "runtime/report/pages.h"
#include "runtime/report/report_engine.h"

class QLabel;
class QPrinter;
class QPushButton;

namespace runtime::report {

class PreviewWindow : public QDialog {
  Q_OBJECT

 public:
  // Runs the report into the preview's pages; the plan behind the engine must outlive the window.
  PreviewWindow(ReportEngine& engine, const RunOptions& options, bool printer_panel, QWidget* parent = nullptr);

  int page_count() const { return static_cast<int>(pages_.size()); }
  int current_page() const { return current_; }
  void show_page(int index);
  // Paints every page of the preview on the printer (what the print button does after its dialog).
  bool print_pages(QPrinter& printer);

 private:
  void print();

  std::vector<Page> pages_;
  PageGeometry paper_;
  bool printer_panel_;
  int current_ = 0;
  QLabel* image_ = nullptr;
  QLabel* counter_ = nullptr;
  QPushButton* previous_ = nullptr;
  QPushButton* next_ = nullptr;
};

}  // namespace runtime::report
