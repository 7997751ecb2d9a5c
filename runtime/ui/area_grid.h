// A grid over a work area: a table view of the model's page beside a scroll bar of its own, since
// the page is all the view knows of the table. Up, Down, PgUp, PgDn, Ctrl+Home, Ctrl+End and the
// wheel move through the model; Left and Right move between columns as a table view does.
#pragma once

#include <QTableView>
#include <QWidget>

#include "runtime/ui/area_grid_model.h"

class QScrollBar;

namespace zarn::ui {

class AreaGrid;

// The table part of the grid; it takes the focus and the keys.
class AreaGridView : public QTableView {
  Q_OBJECT
 public:
  explicit AreaGridView(AreaGrid& grid);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  AreaGrid& grid_;
};

class AreaGrid : public QWidget {
  Q_OBJECT

 public:
  // The grid owns the model.
  explicit AreaGrid(AreaGridModel* model, QWidget* parent = nullptr);

  AreaGridModel* grid_model() const { return model_; }
  AreaGridView* view() const { return view_; }
  QScrollBar* thumb_bar() const { return bar_; }
  // The column of the cursor among the data columns, from 1.
  int active_column() const;
  void set_active_column(int column);
  // Column widths from the model's columns (in average characters), else from the contents.
  void apply_column_widths();
  // The place of the record on the scroll bar, worked out now.
  void update_thumb();

 signals:
  // After the cursor moved to another row or column (column as active_column gives it).
  void cell_changed(int row, int column);
  // Before the view takes the focus.
  void focus_coming();

 private:
  friend class AreaGridView;
  void page_changed();
  void moved(uint32_t before_recno, int before_row);
  int rows_that_fit() const;

  AreaGridModel* model_;
  AreaGridView* view_;
  QScrollBar* bar_;
  bool syncing_ = false;
  bool thumb_pending_ = false;
  int column_ = 0;  // the model column of the cursor
};

}  // namespace zarn::ui
