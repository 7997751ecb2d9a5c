// The viewer's window: one page at a time, paging, a search in the document's text and printing.
// Pages count from 0 here, as the PDF module counts them; the user sees them from 1.
#pragma once

#include <QMainWindow>
#include <QString>

class QLabel;
class QLineEdit;
class QPdfDocument;
class QPdfSearchModel;
class QPdfView;
class QSpinBox;

namespace zarnpdf {

class ViewerWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit ViewerWindow(QWidget* parent = nullptr);

  // False when the file is no readable PDF document.
  bool open(const QString& file, int page);
  QPdfDocument& document() { return *document_; }
  int current_page() const;
  int page_count() const;
  void go_to(int page);
  // The next page after the current one (from the start again after the last) whose text holds
  // `text`, any case; -1 when no page does. The view moves there.
  int find_next(const QString& text);
  // The text of the page shown.
  QString current_text() const;
  // The print dialog, then the chosen pages.
  void print();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void build_tool_bar();
  void page_shown(int page);

  QPdfDocument* document_;
  QPdfView* view_;
  QPdfSearchModel* search_;
  QSpinBox* page_box_;
  QLabel* page_total_;
  QLineEdit* search_text_;
  QString file_;
};

}  // namespace zarnpdf
