#include "runtime/ui/page_frame.h"

namespace zarn::ui {

Page::Page(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

void Page::set_colours(const QColor& background, const QColor& text) {
  QPalette p = palette();
  p.setColor(QPalette::Window, background);
  p.setColor(QPalette::WindowText, text);
  setPalette(p);
}

PageFrame::PageFrame(QWidget* parent) : QTabWidget(parent) {}

Page* PageFrame::add_page(const QString& name, const QString& caption) {
  auto* p = new Page(this);
  p->setObjectName(name);
  addTab(p, caption);
  return p;
}

Page* PageFrame::page(const QString& name) const {
  for (int i = 0; i < count(); ++i)
    if (auto* p = qobject_cast<Page*>(widget(i)); p && p->objectName().compare(name, Qt::CaseInsensitive) == 0)
      return p;
  return nullptr;
}

Page* PageFrame::active_page() const { return qobject_cast<Page*>(currentWidget()); }

PagePlace page_of(const QWidget* widget) {
  for (const QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* page = qobject_cast<Page*>(const_cast<QWidget*>(w))) {
      for (QWidget* up = page->parentWidget(); up; up = up->parentWidget())
        if (auto* frame = qobject_cast<PageFrame*>(up)) return {frame, page};
      return {nullptr, page};
    }
  return {};
}

}  // namespace zarn::ui
