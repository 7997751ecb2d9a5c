#include "runtime/ui/area_grid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

namespace zarn::ui {

AreaGridView::AreaGridView(AreaGrid& grid) : QTableView(&grid), grid_(grid) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  horizontalHeader()->setSectionsMovable(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->hide();
}

void AreaGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (grid_.syncing_ || !current.isValid()) return;
  AreaGridModel* m = grid_.model_;
  grid_.column_ = current.column();
  if (current.row() != m->current_row()) m->set_current_row(current.row());
  if (current.row() != previous.row() || current.column() != previous.column())
    emit grid_.cell_changed(current.row(), grid_.active_column());
}

void AreaGridView::keyPressEvent(QKeyEvent* event) {
  AreaGridModel* m = grid_.model_;
  int before_row = m->current_row();
  uint32_t before = m->current_recno();
  bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Down: m->move_rows(1); break;
    case Qt::Key_Up: m->move_rows(-1); break;
    case Qt::Key_PageDown: m->page(1); break;
    case Qt::Key_PageUp: m->page(-1); break;
    case Qt::Key_Home:
      if (!ctrl) return QTableView::keyPressEvent(event);
      m->first();
      break;
    case Qt::Key_End:
      if (!ctrl) return QTableView::keyPressEvent(event);
      m->last();
      break;
    default: return QTableView::keyPressEvent(event);
  }
  event->accept();
  grid_.moved(before, before_row);
}

void AreaGridView::wheelEvent(QWheelEvent* event) {
  int steps = event->angleDelta().y() / 40;
  event->accept();
  if (steps == 0) return;
  AreaGridModel* m = grid_.model_;
  int before_row = m->current_row();
  uint32_t before = m->current_recno();
  m->move_rows(-steps);
  grid_.moved(before, before_row);
}

void AreaGridView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  grid_.model_->set_page_rows(grid_.rows_that_fit());
}

void AreaGridView::mousePressEvent(QMouseEvent* event) {
  QModelIndex at = indexAt(event->position().toPoint());
  AreaGridModel* m = grid_.model_;
  if (at.isValid() && at.column() == 0 && m->mark_column() && event->button() == Qt::LeftButton) {
    uint32_t before = m->current_recno();
    int before_row = m->current_row();
    m->toggle_mark(at.row());
    grid_.moved(before, before_row);
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}

void AreaGridView::focusInEvent(QFocusEvent* event) {
  emit grid_.focus_coming();
  QTableView::focusInEvent(event);
}

AreaGrid::AreaGrid(AreaGridModel* model, QWidget* parent)
    : QWidget(parent), model_(model), view_(nullptr), bar_(new QScrollBar(Qt::Vertical, this)) {
  model_->setParent(this);
  view_ = new AreaGridView(*this);
  view_->setModel(model_);
  auto* box = new QHBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(view_);
  box->addWidget(bar_);
  setFocusProxy(view_);
  column_ = model_->first_data_column();
  connect(model_, &AreaGridModel::page_changed, this, &AreaGrid::page_changed);
  connect(bar_, &QScrollBar::actionTriggered, this, [this](int action) {
    int before_row = model_->current_row();
    uint32_t before = model_->current_recno();
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: model_->move_rows(1); break;
      case QAbstractSlider::SliderSingleStepSub: model_->move_rows(-1); break;
      case QAbstractSlider::SliderPageStepAdd: model_->page(1); break;
      case QAbstractSlider::SliderPageStepSub: model_->page(-1); break;
      default: return;
    }
    moved(before, before_row);
  });
  // Taking the thumb makes its place exact: the list of the order's places is built then.
  connect(bar_, &QScrollBar::sliderPressed, this, [this] {
    model_->build_places();
    update_thumb();
  });
  connect(bar_, &QScrollBar::sliderReleased, this, [this] {
    uint32_t before = model_->current_recno();
    model_->go_to_thumb(bar_->sliderPosition());
    moved(before, -1);
  });
}

int AreaGrid::active_column() const { return column_ - model_->first_data_column() + 1; }

void AreaGrid::set_active_column(int column) {
  column_ = std::max(column - 1 + model_->first_data_column(), 0);
  page_changed();
}

void AreaGrid::apply_column_widths() {
  int avg = view_->fontMetrics().averageCharWidth();
  const auto& cols = model_->columns();
  for (size_t i = 0; i < cols.size(); ++i) {
    int section = int(i) + model_->first_data_column();
    if (cols[i].width > 0) view_->setColumnWidth(section, cols[i].width * avg + 8);
    else view_->resizeColumnToContents(section);
  }
  if (model_->mark_column()) view_->setColumnWidth(0, avg * 3 + 8);
}

int AreaGrid::rows_that_fit() const {
  int h = std::max(view_->verticalHeader()->defaultSectionSize(), 1);
  return std::max(1, view_->viewport()->height() / h);
}

void AreaGrid::moved(uint32_t before_recno, int before_row) {
  if (model_->current_row() == before_row && model_->current_recno() == before_recno) return;
  page_changed();
  emit cell_changed(model_->current_row(), active_column());
}

void AreaGrid::page_changed() {
  syncing_ = true;
  // The cursor's column is kept as asked while the model has fewer columns (columns come later).
  if (model_->current_row() >= 0 && model_->columnCount() > 0)
    view_->setCurrentIndex(model_->index(model_->current_row(), std::min(column_, model_->columnCount() - 1)));
  syncing_ = false;
  // The thumb is worked out once the movement is over, never while painting.
  if (!thumb_pending_) {
    thumb_pending_ = true;
    QTimer::singleShot(0, this, [this] {
      if (thumb_pending_) update_thumb();
    });
  }
}

void AreaGrid::update_thumb() {
  thumb_pending_ = false;
  AreaGridModel::Thumb t = model_->thumb();
  QSignalBlocker block(bar_);
  bar_->setRange(0, t.maximum);
  bar_->setPageStep(std::max(model_->page_rows(), 1));
  bar_->setValue(t.value);
}

}  // namespace zarn::ui
