// What the statistics of a browsed table count (F6).
#pragma once

#include <cstdint>

#include "runtime/workarea/work_area.h"

namespace zarn::search {

struct TableCounts {
  uint32_t total = 0;     // records in the file
  uint32_t visible = 0;   // records the current order and filter show
  uint32_t position = 0;  // the current record's place among them; 0 without a current record
  uint32_t recno = 0;     // the current record's number; 0 without one
  uint32_t marked = 0;    // marked records among the visible ones
};

// Walks the visible records once; the pointer is left where it stood.
TableCounts count_records(runtime::workarea::WorkArea& area);

}  // namespace zarn::search
