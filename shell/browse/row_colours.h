// The colours of a browse row: the rules of the editable look and of the plain look, first
// matching rule wins. A row is marked when its deletion flag is set, a sum row when the table
// has a logical field sucet_riad that is true, blocked when the browse's block expression holds.
#pragma once

#include <QColor>

#include "runtime/ui/area_grid_model.h"

namespace zarn::browse {

struct RowFacts {
  bool marked = false;
  bool sum_row = false;
  bool blocked = false;
  bool deletion_mode = false;
  bool has_sum_rows = false;  // the table has the field sucet_riad
};

// The three colour publics the rules use.
struct BrowseColours {
  QColor fr01, fr02, fr06;
  // From fr01rgb, fr02rgb and fr06rgb, with the run's defaults when they are undefined.
  static BrowseColours from_publics();
};

ui::RowColours row_colours(bool edit_look, const RowFacts& row, const BrowseColours& colours);

}  // namespace zarn::browse
