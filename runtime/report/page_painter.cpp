#include "runtime/report/page_painter.h"

#include "runtime/error/runtime_error.h"
#include "runtime/report/layout_font.h"
#include "runtime/ui/qt_text.h"

namespace runtime::report {

namespace {

QColor colour(const std::optional<Rgb>& c, QColor fallback) {
  return c ? QColor(c->red, c->green, c->blue) : fallback;
}

}  // namespace

QRectF PagePainter::rect(const DrawItem& item) const {
  return QRectF(item.x * scale_, item.y * scale_, item.width * scale_, item.height * scale_);
}

QPen PagePainter::pen(const ObjectSpec& o) const {
  QPen pen(colour(o.pen, Qt::black));
  pen.setWidthF(std::max(o.pen_size, 0.5) * dpi_ / 72.0);
  return pen;
}

void PagePainter::paint(QPainter& painter, const Page& page) {
  for (const DrawItem& item : page.items) {
    switch (item.kind) {
      case DrawItem::Kind::kText: text(painter, item); break;
      case DrawItem::Kind::kLine: line(painter, item); break;
      case DrawItem::Kind::kBox: box(painter, item); break;
      case DrawItem::Kind::kImage: image(painter, item); break;
    }
  }
}

void PagePainter::text(QPainter& painter, const DrawItem& item) {
  const ObjectSpec& o = *item.object;
  QRectF r = rect(item);
  if (!o.transparent && o.fill) painter.fillRect(r, colour(o.fill, Qt::white));
  auto font = fonts_.find(&o);
  if (font == fonts_.end()) font = fonts_.insert(&o, layout_font(o.font));
  painter.setFont(*font);
  painter.setPen(colour(o.pen, Qt::black));
  int align = item.align == 1 ? Qt::AlignRight : item.align == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  // Not clipped: a number wider than its box is better shown whole than cut.
  painter.drawText(r, align | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, zarn::ui::qs(item.text));
}

void PagePainter::line(QPainter& painter, const DrawItem& item) {
  if (!item.object->pen_visible) return;
  painter.setPen(pen(*item.object));
  QRectF r = rect(item);
  if (r.width() >= r.height())
    painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
  else
    painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
}

void PagePainter::box(QPainter& painter, const DrawItem& item) {
  const ObjectSpec& o = *item.object;
  painter.setPen(o.pen_visible ? pen(o) : QPen(Qt::NoPen));
  painter.setBrush(o.fill_visible ? QBrush(colour(o.fill, Qt::white)) : QBrush(Qt::NoBrush));
  QRectF r = rect(item);
  double radius = o.radius * scale_;
  if (radius > 0)
    painter.drawRoundedRect(r, radius, radius);
  else
    painter.drawRect(r);
  painter.setBrush(Qt::NoBrush);
}

void PagePainter::image(QPainter& painter, const DrawItem& item) {
  QString path = QString::fromStdString(item.image);
  auto found = images_.find(path);
  if (found == images_.end()) found = images_.insert(path, QImage(path));
  const QImage& picture = *found;
  if (picture.isNull()) return;
  QRectF r = rect(item);
  switch (item.object->scaling) {
    case 1: {
      QSizeF fitted = QSizeF(picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
      painter.drawImage(QRectF(r.topLeft(), fitted), picture);
      break;
    }
    case 2: painter.drawImage(r, picture); break;
    default: {
      // At the picture's own size, cut to the frame.
      double dpm = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 96 / 0.0254;
      double factor = dpi_ / (dpm * 0.0254);
      QSizeF natural(picture.width() * factor, picture.height() * factor);
      painter.save();
      painter.setClipRect(r);
      painter.drawImage(QRectF(r.topLeft(), natural), picture);
      painter.restore();
    }
  }
}

void DeviceSink::page(const Page& page) {
  // The painter begins with the first page, so that a run without pages starts no job.
  if (pages_++ > 0)
    device_.newPage();
  else if (!painter_.isActive() && !painter_.begin(&device_))
    throw RuntimeError(error::kPrinterDriver, "the device refused the job");
  painter_pages_.paint(painter_, page);
}

}  // namespace runtime::report
