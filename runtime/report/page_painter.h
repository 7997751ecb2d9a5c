// Draws finished pages with QPainter on any paged device: the PDF writer, a printer, the
// preview's page images.
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>

#include "runtime/report/pages.h"

namespace runtime::report {

class PagePainter {
 public:
  // dpi: the device's resolution (its logical dots per inch).
  explicit PagePainter(double dpi) : scale_(dpi / kUnitsPerInch), dpi_(dpi) {}
  void paint(QPainter& painter, const Page& page);

 private:
  QRectF rect(const DrawItem& item) const;
  void text(QPainter& painter, const DrawItem& item);
  void line(QPainter& painter, const DrawItem& item);
  void box(QPainter& painter, const DrawItem& item);
  void image(QPainter& painter, const DrawItem& item);
  QPen pen(const ObjectSpec& o) const;

  double scale_, dpi_;
  QHash<QString, QImage> images_;
  QHash<const ObjectSpec*, QFont> fonts_;  // the same objects draw on every page
};

// A sink that paints each page on a paged device, a new sheet for each page after the first;
// the painter is begun on the device with the first page (error 125 when the device refuses).
class DeviceSink : public PageSink {
 public:
  DeviceSink(QPagedPaintDevice& device, QPainter& painter, double dpi)
      : device_(device), painter_(painter), painter_pages_(dpi) {}
  void page(const Page& page) override;
  int pages() const { return pages_; }

 private:
  QPagedPaintDevice& device_;
  QPainter& painter_;
  PagePainter painter_pages_;
  int pages_ = 0;
};

}  // namespace runtime::report
