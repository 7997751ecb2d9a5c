// A table's record source with the general path only: it reads fields as values and offers no
// tests on the record bytes, so conditions over it run the way every other source runs them.
// The tests of the byte tests compare against it, and the scan benchmark measures it beside them.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/expr/table_source.h"

class ValuesOnlySource : public zarn::expr::RecordSource {
 public:
  explicit ValuesOnlySource(const zarn::expr::TableSource& s) : s_(s) {}
  int field_slot(std::string_view upper_name) const override { return s_.field_slot(upper_name); }
  void read_field(int slot, zarn::expr::Value& out) const override { s_.read_field(slot, out); }
  bool deleted() const override { return s_.deleted(); }
  int64_t recno() const override { return s_.recno(); }
  int64_t reccount() const override { return s_.reccount(); }
  bool eof() const override { return s_.eof(); }
  bool bof() const override { return s_.bof(); }

 private:
  const zarn::expr::TableSource& s_;
};
