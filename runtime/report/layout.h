// A report or label layout as its table holds it: the table's own fields and every record with
// every value, so that writing it back keeps what this writer does not know (fields of later
// versions, records of other platforms, comments). Readers and the designer look values up by
// field name; a field the table lacks reads as blank and is added when a new layout is made.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/dbf/table.h"
#include "runtime/dbf/value.h"

namespace runtime::report {

struct LayoutRecord {
  std::vector<dbf::Value> values;  // one per field of Layout::fields, in their order
  bool deleted = false;
};

class Layout {
 public:
  // A new layout with the published fields and one header record.
  static Layout create_new(bool label);
  // Reads the pair (the .frx/.lbx and the .frt/.lbt beside it). A missing file is error 1.
  static Layout read(const std::string& path);
  // Writes the pair: the layout's own fields, every record in order.
  void write(const std::string& path) const;

  const std::string& path() const { return path_; }
  bool label() const { return label_; }
  // The layout's name for messages: its file name.
  std::string name() const;

  const std::vector<dbf::FieldSpec>& fields() const { return fields_; }
  int field_index(std::string_view name) const;
  std::vector<LayoutRecord>& records() { return records_; }
  const std::vector<LayoutRecord>& records() const { return records_; }

  // Values by field name; a field the table does not have reads blank, 0 or false.
  std::string text(size_t record, std::string_view field) const;
  double number(size_t record, std::string_view field) const;
  bool logical(size_t record, std::string_view field) const;
  // Writing to a field the table lacks is error 12 (the designer only writes published ones).
  void set_text(size_t record, std::string_view field, std::string value);
  void set_number(size_t record, std::string_view field, double value);
  void set_logical(size_t record, std::string_view field, bool value);

  // A blank record appended at the end, or inserted before `before`; gives its place.
  size_t add_record();
  size_t insert_record(size_t before);
  void remove_record(size_t record);

 private:
  const dbf::Value& value(size_t record, std::string_view field) const;
  void set(size_t record, std::string_view field, dbf::Value value);

  std::string path_;
  bool label_ = false;
  std::vector<dbf::FieldSpec> fields_;
  std::vector<LayoutRecord> records_;
  uint8_t type_byte_ = 0x30;
  int code_page_ = 1250;
};

// A quoted text of the layout ("Strana" with its quotes, as text objects and pictures are
// stored) without the quotes; a text without them as it stands.
std::string unquote(std::string_view text);
std::string quote(std::string_view text);

}  // namespace runtime::report
