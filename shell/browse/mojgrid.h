// mojgrid: the browse grid of a descriptor's browse j. Its current row is the browsed table's
// record pointer; its rows are coloured by the browse's rules; a click in its mark column marks
// or unmarks through oznac, as Ins does; a cell change stores the active column in
// pomocne_ro(12, j) and runs gridwhen once.
#pragma once

#include <QPointer>
#include <string>
#include <vector>

#include "runtime/expr/expression.h"
#include "runtime/ui/area_grid.h"
#include "shell/browse/row_colours.h"

namespace zarn::browse {

class Mojgrid : public ui::AreaGrid {
  Q_OBJECT

 public:
  // block: a logical expression marking blocked rows, "" for none; compiled here, once.
  Mojgrid(int browse, const std::string& alias, const std::string& block, bool edit_look,
          QWidget* parent = nullptr);

  int browse() const { return browse_; }
  bool edit_look() const { return edit_look_; }
  // Columns the module's uvod adds; each one also fills robflt1..3 of its number when empty.
  void add_column(const ui::GridColumn& column, char type = 'C');
  // Without columns added, the columns of robflt2 (expression) and robflt3 (caption).
  void columns_from_descriptor();
  void apply_columns();

 private:
  ui::RowColours colours_of(runtime::workarea::WorkArea& area);
  void cell_changed_event(int column);

  int browse_;
  bool edit_look_;
  expr::Expression block_;
  int sum_field_ = -2;  // -2: not looked up yet; -1: the table has no sucet_riad
  BrowseColours palette_;
  std::vector<ui::GridColumn> columns_;
};

// The grid built last (grduniv), and the grid of browse j; nullptr when gone.
Mojgrid* grduniv();
Mojgrid* grid_of(int browse);
void remember_grid(Mojgrid* grid);

}  // namespace zarn::browse
