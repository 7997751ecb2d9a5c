// The screen preview of a report run: the pages as the printer gets them, one at a time, with
// printing from the preview (through the printer dialog when the printer panel is on, else to
// the run time's current printer). The preview of labels shows the pages only.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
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
  // The job's name when printed to the pseudo-printer "PDF" (the layout's file name).
  void set_layout_name(std::string name) { layout_name_ = std::move(name); }
  // No printing from here: the print button goes.
  void show_only();
  // What printing from the preview runs under (the shell's statement guard, so that a printer
  // error reaches its handler); without one an error shows where the page count stands.
  void set_print_runner(std::function<void(const std::function<void()>&)> runner) { runner_ = std::move(runner); }

 private:
  void print();

  std::vector<Page> pages_;
  PageGeometry paper_;
  bool printer_panel_;
  std::string layout_name_ = "report";
  QPushButton* print_button_ = nullptr;
  std::function<void(const std::function<void()>&)> runner_;
  int current_ = 0;
  QLabel* image_ = nullptr;
  QLabel* counter_ = nullptr;
  QPushButton* previous_ = nullptr;
  QPushButton* next_ = nullptr;
};

}  // namespace runtime::report
