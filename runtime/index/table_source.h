// A table's current record as the expression language sees it, so that index keys and FOR
// conditions evaluate against the record being indexed.
#pragma once

#include "runtime/dbf/table.h"
#include "runtime/expr/record_source.h"

namespace runtime::index {

class TableSource : public zarn::expr::RecordSource {
 public:
  explicit TableSource(dbf::Table& table) : table_(table) {}
  int field_slot(std::string_view upper_name) const override;
  void read_field(int slot, zarn::expr::Value& out) const override;
  bool deleted() const override;
  int64_t recno() const override { return table_.recno(); }
  int64_t reccount() const override { return table_.record_count(); }
  bool eof() const override { return table_.eof(); }
  bool bof() const override { return table_.bof(); }

 private:
  dbf::Table& table_;
};

}  // namespace runtime::index
