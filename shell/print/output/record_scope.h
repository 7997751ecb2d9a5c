// The record scope of a print: which records of the browse's table the layout runs over.
//
//   ako_tl 1  all records of the browse's filter; sum rows (a logical field sucet_riad) left
//             out unless the filter itself speaks of sucet_riad
//          2  the marked records (deletion flag) of the browse's filter, sum rows left out
//          3  the current record only (also whenever the browse names no table)
//          4  the records whose interval expression lies between int_od and int_do, within
//             the browse's filter
//
// The browse's filter is always enclosed in parentheses before a term is added to it, so that
// a filter such as (a) .OR. (b) stays one condition. The interval values are read from their
// variables while the filter runs; they are never written into the condition's text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/workarea/work_area.h"

namespace zarn::print {

struct ScopeInput {
  int ako_tl = 1;
  std::string browse_filter;
  bool sum_rows = false;  // the table has the logical field sucet_riad
  std::string interval;   // the browse's interval expression, pomocne_ro(14)
  uint32_t current = 0;   // the current record
};

std::string scope_condition(const ScopeInput& in);

// For the time of one output: the browse's table selected as it stood when the dialog started
// (als, als_flt, als_ord, als_rec), the scope's filter set on it, deleted records shown (the
// marks are deletion flags), the first record current. Afterwards the table is put back as it
// stood (the type list itself without filter and order) and the caller's area selected again.
class ScopedRecords {
 public:
  ScopedRecords();
  ~ScopedRecords();
  ScopedRecords(const ScopedRecords&) = delete;
  ScopedRecords& operator=(const ScopedRecords&) = delete;

  // The table the layout runs over; nullptr when no work area is open at all.
  runtime::workarea::WorkArea* area() const { return area_; }
  const std::string& condition() const { return condition_; }

 private:
  runtime::workarea::WorkArea* area_ = nullptr;
  int caller_ = 0;
  std::string filter_, order_;
  uint32_t recno_ = 0;
  bool deleted_hidden_ = false;
  bool type_list_ = false;
  std::string condition_;
};

}  // namespace zarn::print
