// A page frame: pages with a caption tab each, the page colours set per page.
#pragma once

#include <QColor>
#include <QTabWidget>

namespace zarn::ui {

class Page : public QWidget {
  Q_OBJECT
 public:
  explicit Page(QWidget* parent = nullptr);
  void set_colours(const QColor& background, const QColor& text);
};

class PageFrame : public QTabWidget {
  Q_OBJECT
 public:
  explicit PageFrame(QWidget* parent = nullptr);
  // Adds a page named `name` (the object name controls find it by) under the caption.
  Page* add_page(const QString& name, const QString& caption);
  Page* page(const QString& name) const;
  Page* active_page() const;
};

// The page and page frame a widget lies on, nullptrs when none.
struct PagePlace {
  PageFrame* frame = nullptr;
  Page* page = nullptr;
};
PagePlace page_of(const QWidget* widget);

}  // namespace zarn::ui
