#include "shell/tools/zarnpdf/page_printing.h"

#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <algorithm>

namespace zarnpdf {

namespace {

// Above this a page image only costs memory: no printer shows the difference.
constexpr int kMaxRenderDpi = 300;

void paint_page(QPainter& painter, const QImage& image, const QRect& paper) {
  QSize fitted = image.size().scaled(paper.size(), Qt::KeepAspectRatio);
  QRect target(paper.topLeft(), fitted);
  target.moveCenter(paper.center());
  painter.drawImage(target, image);
}

}  // namespace

bool print_pages(QPdfDocument& document, QPrinter& printer, int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, document.pageCount() - 1);
  if (first > last) return false;
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const int dpi = std::min(printer.resolution(), kMaxRenderDpi);
  const QRect paper = printer.pageLayout().paintRectPixels(printer.resolution());
  for (int page = first; page <= last; ++page) {
    if (page > first && !printer.newPage()) return false;
    QSize size = (document.pagePointSize(page) * dpi / 72.0).toSize();
    QImage image = document.render(page, size);
    if (image.isNull()) return false;
    paint_page(painter, image, QRect(QPoint(0, 0), paper.size()));
  }
  return painter.end();
}

}  // namespace zarnpdf
