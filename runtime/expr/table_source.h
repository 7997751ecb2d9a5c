// A table of the table engine as the record source of expressions.
#pragma once

#include <vector>

#include "runtime/dbf/table.h"
#include "runtime/expr/record_source.h"

namespace zarn::expr {

// Reads fields of the table's current record. Character, numeric, date and logical fields of
// a 1250 table are read straight from the record buffer; other fields and code pages go
// through the engine's typed values. At end of file fields read blank, as the engine gives them.
class TableSource : public RecordSource {
 public:
  explicit TableSource(runtime::dbf::Table& table);

  int field_slot(std::string_view upper_name) const override;
  void read_field(int slot, Value& out) const override;
  // Character fields of a table read without conversion, numeric, date and logical fields.
  std::unique_ptr<FieldTest> field_test(int slot, Relation relation, const Value& constant,
                                        bool constant_first) const override;
  bool deleted() const override;
  int64_t recno() const override;
  int64_t reccount() const override;
  bool eof() const override { return table_.eof(); }
  bool bof() const override { return table_.bof(); }
  bool found() const override { return found_; }

  // The outcome of the last seek, which the index layer knows and the table does not.
  void set_found(bool found) { found_ = found; }
  runtime::dbf::Table& table() const { return table_; }

 private:
  runtime::dbf::Table& table_;
  std::vector<char> types_;  // field type letters; binary C fields as 'b'
  std::vector<int8_t> decimals_;
  bool direct_text_;
  bool found_ = false;
};

// The expression type of a field type letter.
Type type_of_field(char letter);

}  // namespace zarn::expr
