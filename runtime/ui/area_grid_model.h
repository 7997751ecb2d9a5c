// The rows of a grid over a work area. The model holds one page: the records that fit the view,
// read by skipping forward from a top anchor. Every movement is relative to the anchor, so that
// neither a record's rank nor a count of records is computed while the user moves or the view
// repaints; the grid follows the area's order, filter, direction and deleted setting because it
// reads the records through the area.
//
// The area's record pointer is the grid's current row in both directions: a movement in the
// grid leaves the pointer on the current row's record, and follow() shows wherever a program
// put the pointer.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/expr/expression.h"

namespace runtime::workarea {
class WorkArea;
class WorkAreas;
}  // namespace runtime::workarea

namespace zarn::ui {

struct GridColumn {
  std::string header;      // 1250
  std::string expression;  // evaluated on each record of the page
  int width = 0;           // in average characters; 0: as wide as the header or the value
  std::string format;      // a TRANSFORM picture; "": the value's own text
  bool read_only = true;
};

struct RowColours {
  QColor background;
  QColor text;
};
// Called with the area standing on the record whose row it colours.
using RowColourRule = std::function<RowColours(runtime::workarea::WorkArea& area)>;
// Asked to flip the deletion mark of the current record (the pointer stands on it). The grid
// never writes the flag itself: locking and the browse's rules are the handler's.
using MarkHandler = std::function<void()>;

class AreaGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  AreaGridModel(runtime::workarea::WorkAreas& areas, std::string alias, QObject* parent = nullptr);
  ~AreaGridModel() override;

  const std::string& alias() const { return alias_; }
  // The area of the alias, or nullptr when it was closed.
  runtime::workarea::WorkArea* area() const;

  // Each column's expression is compiled here, once; a text that does not compile shows
  // nothing in its cells (the error is the caller's to report: compile it first).
  void set_columns(const std::vector<GridColumn>& columns);
  const std::vector<GridColumn>& columns() const { return columns_; }
  // Column 0 shows the deletion mark when on; data columns follow it.
  void set_mark_column(bool on);
  bool mark_column() const { return mark_column_; }
  int first_data_column() const { return mark_column_ ? 1 : 0; }
  void set_row_colours(RowColourRule rule) { colours_ = std::move(rule); }
  void set_mark_handler(MarkHandler handler) { mark_ = std::move(handler); }

  void set_page_rows(int rows);
  int page_rows() const { return page_rows_; }

  // Movements; each leaves the area's pointer on the current row's record.
  void move_rows(int delta);  // staying on the first and the last record
  void page(int direction);   // +1 forward, -1 back
  void first();
  void last();
  void set_current_row(int row);
  // Shows the record the area's pointer stands on (after a seek, a GO, a new order, filter or
  // direction), keeping its screen row where it can; at the end of the file, the first record.
  void follow();
  // Reads the page again from the same anchor (records were changed).
  void refresh();
  // Flips the mark of a row through the handler (a click in the mark column).
  void toggle_mark(int row);

  int current_row() const { return current_; }  // -1: no record to show
  uint32_t current_recno() const;
  uint32_t top_recno() const { return rows_.empty() ? 0 : rows_.front().recno; }
  uint32_t row_recno(int row) const { return rows_.at(size_t(row)).recno; }

  // The scroll thumb. In the natural order it is the record number. In a tag's order it is
  // exact once the list of the order's records has been built (when the user takes the thumb;
  // it is kept until the order or the record count changes), and until then an estimate carried
  // along by the movements. Under a filter or with deleted records hidden it is the place among
  // all records, an estimate too.
  struct Thumb {
    int value = 0;
    int maximum = 0;
    bool exact = false;
  };
  Thumb thumb();
  // Moves to the record at the thumb's value.
  void go_to_thumb(int value);
  // Drops the list of places (the keys of records were changed).
  void forget_places() { places_ = {}; }
  // Builds the list of places now (a pass over the whole order).
  void build_places();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // The page was read again: the view puts its cursor on current_row().
  void page_changed();

 private:
  struct Row {
    uint32_t recno = 0;
    bool deleted = false;
    std::vector<QString> cells;
    RowColours colours;
  };
  struct Places {
    std::string order;
    bool descending = false;
    uint32_t count = 0;
    std::vector<uint32_t> recnos;      // in the order's direction
    std::vector<uint32_t> rank;        // by record number
  };

  void fill(uint32_t top, uint32_t current);
  Row read_row(runtime::workarea::WorkArea& area);
  int row_of(uint32_t recno) const;
  void settle_on_current();
  const Places& places(runtime::workarea::WorkArea& area);

  runtime::workarea::WorkAreas& areas_;
  std::string alias_;
  std::vector<GridColumn> columns_;
  std::vector<expr::Expression> compiled_;
  bool mark_column_ = false;
  RowColourRule colours_;
  MarkHandler mark_;
  int page_rows_ = 20;
  std::vector<Row> rows_;
  int current_ = -1;
  Places places_;
  int64_t estimate_ = 0;  // the thumb in a tag's order before the places are known
};

}  // namespace zarn::ui
