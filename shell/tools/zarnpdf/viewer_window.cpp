#include "shell/tools/zarnpdf/viewer_window.h"

#include <QAction>
#include <algorithm>
#include <QFileInfo>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfSearchModel>
#include <QPdfSelection>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>

#include "runtime/ui/transcript.h"
#include "shell/tools/zarnpdf/page_printing.h"

namespace zarnpdf {

ViewerWindow::ViewerWindow(QWidget* parent)
    : QMainWindow(parent),
      document_(new QPdfDocument(this)),
      view_(new QPdfView(this)),
      search_(new QPdfSearchModel(this)),
      page_box_(new QSpinBox(this)),
      page_total_(new QLabel(this)),
      search_text_(new QLineEdit(this)) {
  setObjectName("zarnpdf");
  view_->setPageMode(QPdfView::PageMode::SinglePage);
  view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  view_->setDocument(document_);
  search_->setDocument(document_);
  setCentralWidget(view_);
  build_tool_bar();
  connect(view_->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, &ViewerWindow::page_shown);
  resize(800, 1000);
}

void ViewerWindow::build_tool_bar() {
  QToolBar* bar = addToolBar("Strany");
  bar->setMovable(false);
  bar->addAction("< Predošlá", this, [this] { go_to(current_page() - 1); });
  bar->addAction("Ďalšia >", this, [this] { go_to(current_page() + 1); });
  bar->addWidget(new QLabel(" Strana ", this));
  bar->addWidget(page_box_);
  bar->addWidget(page_total_);
  connect(page_box_, &QSpinBox::editingFinished, this, [this] { go_to(page_box_->value() - 1); });
  bar->addSeparator();
  bar->addWidget(new QLabel(" Hľadaj ", this));
  search_text_->setObjectName("hladaj");
  bar->addWidget(search_text_);
  connect(search_text_, &QLineEdit::returnPressed, this, [this] {
    if (!search_text_->text().isEmpty() && find_next(search_text_->text()) < 0)
      statusBar()->showMessage("Text \"" + search_text_->text() + "\" sa v dokumente nenašiel.", 5000);
  });
  bar->addSeparator();
  bar->addAction("Tlačiť...", this, &ViewerWindow::print);
}

bool ViewerWindow::open(const QString& file, int page) {
  if (document_->load(file) != QPdfDocument::Error::None || document_->pageCount() < 1) return false;
  file_ = file;
  setWindowTitle(QFileInfo(file).fileName() + " - zarnpdf");
  page_box_->setRange(1, document_->pageCount());
  page_total_->setText(QString(" z %1 ").arg(document_->pageCount()));
  go_to(page);
  page_shown(current_page());
  return true;
}

int ViewerWindow::current_page() const { return view_->pageNavigator()->currentPage(); }
int ViewerWindow::page_count() const { return document_->pageCount(); }

void ViewerWindow::go_to(int page) {
  page = std::clamp(page, 0, std::max(page_count() - 1, 0));
  view_->pageNavigator()->jump(page, QPointF(), view_->zoomFactor());
}

QString ViewerWindow::current_text() const { return document_->getAllText(current_page()).text(); }

int ViewerWindow::find_next(const QString& text) {
  search_->setSearchString(text);
  const int pages = page_count();
  // The search model fills itself in the background page by page; the pages' own text gives
  // the answer at once, which is what a user pressing Enter waits for.
  for (int step = 1; step <= pages; ++step) {
    int page = (current_page() + step) % pages;
    if (document_->getAllText(page).text().contains(text, Qt::CaseInsensitive)) {
      go_to(page);
      return page;
    }
  }
  return -1;
}

void ViewerWindow::page_shown(int page) {
  page_box_->setValue(page + 1);
  if (zarn::ui::transcript_enabled())
    zarn::ui::transcript(QJsonObject{{"form", "zarnpdf"}, {"file", file_}, {"page", page + 1},
                                     {"pages", page_count()}, {"text", current_text()}});
}

void ViewerWindow::print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setFromTo(1, page_count());
  printer.setDocName(QFileInfo(file_).fileName());
  QPrintDialog dialog(&printer, this);
  dialog.setMinMax(1, page_count());
  if (dialog.exec() != QDialog::Accepted) return;
  int first = 0, last = page_count() - 1;
  if (printer.printRange() == QPrinter::PageRange) first = printer.fromPage() - 1, last = printer.toPage() - 1;
  else if (printer.printRange() == QPrinter::CurrentPage) first = last = current_page();
  if (!print_pages(*document_, printer, first, last))
    statusBar()->showMessage("Tlač sa nepodarila.", 5000);
}

void ViewerWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageDown: go_to(current_page() + 1); break;
    case Qt::Key_PageUp: go_to(current_page() - 1); break;
    case Qt::Key_Home: if (event->modifiers() & Qt::ControlModifier) go_to(0); else QMainWindow::keyPressEvent(event); break;
    case Qt::Key_End: if (event->modifiers() & Qt::ControlModifier) go_to(page_count() - 1); else QMainWindow::keyPressEvent(event); break;
    case Qt::Key_Escape: close(); break;
    default: QMainWindow::keyPressEvent(event);
  }
}

}  // namespace zarnpdf
