#include "runtime/ui/area_grid_model.h"

#include <algorithm>

#include "runtime/expr/number_text.h"
#include "runtime/ui/qt_text.h"
#include "runtime/workarea/work_areas.h"

namespace zarn::ui {

using runtime::workarea::WorkArea;

AreaGridModel::AreaGridModel(runtime::workarea::WorkAreas& areas, std::string alias,
                             QObject* parent)
    : QAbstractTableModel(parent), areas_(areas), alias_(std::move(alias)) {}

AreaGridModel::~AreaGridModel() = default;

WorkArea* AreaGridModel::area() const { return areas_.find(alias_); }

void AreaGridModel::set_columns(const std::vector<GridColumn>& columns) {
  beginResetModel();
  columns_ = columns;
  compiled_.clear();
  for (const GridColumn& c : columns_) {
    try {
      compiled_.push_back(expr::Expression::compile(c.expression, areas_.context().settings));
    } catch (const expr::ExprError&) {
      compiled_.emplace_back();
    }
  }
  endResetModel();
  refresh();
}

void AreaGridModel::set_mark_column(bool on) {
  beginResetModel();
  mark_column_ = on;
  endResetModel();
}

void AreaGridModel::set_page_rows(int rows) {
  rows = std::max(rows, 1);
  if (rows == page_rows_) return;
  page_rows_ = rows;
  refresh();
}

uint32_t AreaGridModel::current_recno() const {
  return current_ < 0 ? 0 : rows_[size_t(current_)].recno;
}

int AreaGridModel::row_of(uint32_t recno) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].recno == recno) return int(i);
  return -1;
}

AreaGridModel::Row AreaGridModel::read_row(WorkArea& area) {
  Row row;
  row.recno = area.recno();
  row.deleted = area.table().deleted();
  areas_.in_area(area.number(), [&] {
    expr::Context& ctx = areas_.context();
    row.cells.reserve(compiled_.size());
    for (size_t i = 0; i < compiled_.size(); ++i) {
      if (compiled_[i].empty()) {
        row.cells.emplace_back();
        continue;
      }
      try {
        row.cells.push_back(
            qs(expr::transform(compiled_[i].evaluate_ref(ctx), columns_[i].format, ctx.settings)));
      } catch (const expr::ExprError&) {
        row.cells.emplace_back();
      }
    }
    if (colours_) row.colours = colours_(area);
  });
  return row;
}

// Reads the page that begins at `top` (or the nearest visible record after it), pulling the
// anchor back when the end of the file leaves the page short, and stands on `current` when it
// is on the page (else on the same screen row, else the first).
void AreaGridModel::fill(uint32_t top, uint32_t current) {
  int keep_row = std::max(current_, 0);
  beginResetModel();
  rows_.clear();
  current_ = -1;
  WorkArea* a = area();
  if (a && top != 0) {
    a->go_to(top);
    if (!a->visible()) a->skip(1);
    if (a->eof()) a->go_bottom();
    while (!a->eof() && int(rows_.size()) < page_rows_) {
      rows_.push_back(read_row(*a));
      a->skip(1);
    }
    if (!rows_.empty() && int(rows_.size()) < page_rows_) {
      std::vector<Row> before;
      a->go_to(rows_.front().recno);
      while (int(rows_.size() + before.size()) < page_rows_) {
        a->skip(-1);
        if (a->bof()) break;
        before.push_back(read_row(*a));
      }
      rows_.insert(rows_.begin(), std::make_move_iterator(before.rbegin()),
                   std::make_move_iterator(before.rend()));
    }
  }
  if (!rows_.empty()) {
    current_ = row_of(current);
    if (current_ < 0) current_ = std::min(keep_row, int(rows_.size()) - 1);
  }
  endResetModel();
  settle_on_current();
  emit page_changed();
}

void AreaGridModel::settle_on_current() {
  WorkArea* a = area();
  if (!a) return;
  if (current_ >= 0) a->go_to(current_recno());
  else {
    a->go_bottom();
    if (!a->eof()) a->skip(1);
  }
}

void AreaGridModel::refresh() {
  WorkArea* a = area();
  uint32_t cur = current_recno();
  if (!a) return fill(0, 0);
  if (rows_.empty()) {
    // Nothing shown yet: start from wherever the pointer stands.
    return follow();
  }
  fill(top_recno(), cur);
}

void AreaGridModel::follow() {
  WorkArea* a = area();
  if (!a) return fill(0, 0);
  if (a->eof()) a->go_top();
  if (a->eof()) return fill(0, 0);
  uint32_t r = a->recno();
  if (!a->visible()) {
    a->skip(1);
    if (a->eof()) a->go_bottom();
    if (a->eof()) return fill(0, 0);
    r = a->recno();
  }
  int at = row_of(r);
  if (at >= 0) return fill(top_recno(), r);
  // Keep the record on the screen row the cursor had.
  int back = std::max(current_, 0);
  for (int i = 0; i < back; ++i) {
    a->skip(-1);
    if (a->bof()) break;
  }
  fill(a->recno(), r);
}

void AreaGridModel::move_rows(int delta) {
  WorkArea* a = area();
  if (!a || current_ < 0 || delta == 0) return;
  estimate_ += delta;
  int want = current_ + delta;
  if (want >= 0 && want < int(rows_.size())) return set_current_row(want);
  a->go_to(current_recno());
  a->skip(delta);
  if (a->eof()) a->go_bottom();
  uint32_t r = a->recno();  // at the beginning the skip leaves the first record
  if (row_of(r) >= 0) return fill(top_recno(), r);
  if (delta > 0) {
    for (int i = 1; i < page_rows_; ++i) {
      a->skip(-1);
      if (a->bof()) break;
    }
    fill(a->recno(), r);
  } else {
    fill(r, r);
  }
}

void AreaGridModel::page(int direction) {
  WorkArea* a = area();
  if (!a || current_ < 0) return;
  int row = current_;
  estimate_ += int64_t(direction) * page_rows_;
  if (direction > 0) {
    a->go_to(rows_.back().recno);
    a->skip(1);
    if (a->eof()) return last();
  } else {
    a->go_to(top_recno());
    a->skip(-page_rows_);
    if (a->bof()) return first();
  }
  uint32_t top = a->recno();
  current_ = row;
  fill(top, 0);
}

void AreaGridModel::first() {
  WorkArea* a = area();
  if (!a) return;
  a->go_top();
  estimate_ = 0;
  if (a->eof()) return fill(0, 0);
  fill(a->recno(), a->recno());
}

void AreaGridModel::last() {
  WorkArea* a = area();
  if (!a) return;
  a->go_bottom();
  estimate_ = int64_t(a->table().record_count()) - 1;
  if (a->eof()) return fill(0, 0);
  uint32_t r = a->recno();
  current_ = page_rows_ - 1;
  fill(r, r);  // the short page is pulled back to a full one
}

void AreaGridModel::set_current_row(int row) {
  if (row < 0 || row >= int(rows_.size())) return;
  current_ = row;
  settle_on_current();
}

void AreaGridModel::toggle_mark(int row) {
  if (row < 0 || row >= int(rows_.size()) || !mark_) return;
  set_current_row(row);
  uint32_t r = current_recno();
  mark_();
  WorkArea* a = area();
  if (a && !a->eof() && a->recno() != r) {
    // The handler moved on (marking steps to the next record): show where it went.
    follow();
  } else {
    refresh();
  }
}

void AreaGridModel::build_places() {
  if (WorkArea* a = area()) places(*a);
}

const AreaGridModel::Places& AreaGridModel::places(WorkArea& area) {
  std::string order = area.order();
  bool desc = area.indexes().order_descending();
  uint32_t count = area.table().record_count();
  if (places_.count == count && places_.order == order && places_.descending == desc &&
      (count == 0 || !places_.rank.empty()))
    return places_;
  places_ = {};
  places_.order = order;
  places_.descending = desc;
  places_.count = count;
  if (order.empty() || count == 0) return places_;
  uint32_t saved = area.table().recno();
  std::vector<runtime::index::IndexEntry> entries = area.indexes().order_entries();
  places_.recnos.reserve(entries.size());
  places_.rank.assign(size_t(count) + 1, 0);
  for (const auto& e : entries) {
    if (e.recno > count) continue;
    places_.rank[e.recno] = uint32_t(places_.recnos.size());
    places_.recnos.push_back(e.recno);
  }
  if (saved >= 1 && saved <= count) area.go_to(saved);
  return places_;
}

AreaGridModel::Thumb AreaGridModel::thumb() {
  Thumb t;
  WorkArea* a = area();
  if (!a || current_ < 0) return t;
  uint32_t r = current_recno();
  bool plain = a->filter().empty() && !a->deleted_hidden();
  if (a->order().empty()) {
    uint32_t count = a->table().record_count();
    t.maximum = int(count > 0 ? count - 1 : 0);
    t.value = int(r - 1);
    t.exact = plain;
    return t;
  }
  bool known = places_.count == a->table().record_count() && places_.order == a->order() &&
               places_.descending == a->indexes().order_descending() && !places_.rank.empty();
  if (!known) {
    uint32_t count = a->table().record_count();
    t.maximum = int(count > 0 ? count - 1 : 0);
    estimate_ = std::clamp<int64_t>(estimate_, 0, t.maximum);
    t.value = int(estimate_);
    return t;
  }
  const Places& p = places_;
  t.maximum = int(p.recnos.size() - 1);
  t.value = r < p.rank.size() ? int(p.rank[r]) : 0;
  t.exact = plain;
  return t;
}

void AreaGridModel::go_to_thumb(int value) {
  WorkArea* a = area();
  if (!a) return;
  uint32_t r = 0;
  if (a->order().empty()) {
    uint32_t count = a->table().record_count();
    if (count == 0) return;
    r = uint32_t(std::clamp<int64_t>(value + 1, 1, count));
  } else {
    const Places& p = places(*a);
    if (p.recnos.empty()) return;
    r = p.recnos[size_t(std::clamp<int64_t>(value, 0, int64_t(p.recnos.size()) - 1))];
  }
  estimate_ = value;
  a->go_to(r);
  if (!a->visible()) {
    a->skip(1);
    if (a->eof()) a->go_bottom();
  }
  if (a->eof()) return fill(0, 0);
  r = a->recno();
  current_ = 0;
  fill(r, r);
}

int AreaGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

int AreaGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size()) + first_data_column();
}

QVariant AreaGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const Row& row = rows_[size_t(index.row())];
  int col = index.column() - first_data_column();
  switch (role) {
    case Qt::DisplayRole:
      if (col < 0 || col >= int(row.cells.size())) return {};
      return row.cells[size_t(col)];
    case Qt::CheckStateRole:
      if (col >= 0) return {};
      return row.deleted ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
      if (row.colours.background.isValid()) return row.colours.background;
      return {};
    case Qt::ForegroundRole:
      if (row.colours.text.isValid()) return row.colours.text;
      return {};
    default: return {};
  }
}

bool AreaGridModel::setData(const QModelIndex& index, const QVariant&, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0 || !mark_column_)
    return false;
  toggle_mark(index.row());
  return true;
}

QVariant AreaGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  int col = section - first_data_column();
  if (col < 0 || col >= int(columns_.size())) return QString();
  return qs(columns_[size_t(col)].header);
}

Qt::ItemFlags AreaGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  int col = index.column() - first_data_column();
  // The mark column is not user-checkable: the view hands its clicks to toggle_mark, so that
  // the handler decides.
  if (col >= 0 && !columns_[size_t(col)].read_only) f |= Qt::ItemIsEditable;
  return f;
}

}  // namespace zarn::ui
