// What expressions see of the tables: the current record of each work area.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/expr/value.h"

namespace zarn::expr {

// The relation of a comparison of a field with a constant.
enum class Relation : uint8_t { kEqual, kExactEqual, kNotEqual, kLess, kLessEqual, kGreater, kGreaterEqual };

// A comparison of a field of the current record with a constant, made on the field's stored
// bytes: what reading the field and comparing the values gives, to the letter.
class FieldTest {
 public:
  enum Outcome : uint8_t { kFalse, kTrue, kNull };
  virtual ~FieldTest() = default;
  // exact: the setting that `=` and the orderings of texts follow.
  virtual Outcome test(bool exact) const = 0;
};

// One work area as seen from an expression. Field names are looked up once; the slot is then
// read for every record, so a scan pays a virtual call and a conversion per field, nothing more.
class RecordSource {
 public:
  virtual ~RecordSource() = default;

  // The slot of a field, -1 when the table has no such field. `upper_name` is upper case.
  virtual int field_slot(std::string_view upper_name) const = 0;
  // Changes whenever the slots may mean other fields (another table opened in the area);
  // read on every field access, so it is a plain member. Versions are unique in the process,
  // so a source made where another one was (at its address) never passes for it.
  uint64_t layout_version() const { return layout_version_; }
  // Writes the field of the current record into `out` (reusing its text buffer). At end of
  // file the fields read as blank values of their types.
  virtual void read_field(int slot, Value& out) const = 0;
  // `field relation constant` (constant_first: `constant relation field`) as a test on the
  // stored bytes, for the fields and constants whose types allow one; nullptr: the values are
  // read and compared. The test reads the source's current record whenever it runs.
  virtual std::unique_ptr<FieldTest> field_test(int slot, Relation relation, const Value& constant,
                                                bool constant_first) const {
    (void)slot, (void)relation, (void)constant, (void)constant_first;
    return nullptr;
  }

  virtual bool deleted() const = 0;
  virtual int64_t recno() const = 0;
  virtual int64_t reccount() const = 0;
  virtual bool eof() const = 0;
  virtual bool bof() const = 0;
  virtual bool found() const { return false; }

 protected:
  RecordSource() : layout_version_(next_layout_version()) {}
  void layout_changed() { layout_version_ = next_layout_version(); }

 private:
  static uint64_t next_layout_version();
  uint64_t layout_version_;
};

// The work areas of a session. Aliases are passed in upper case.
class WorkAreas {
 public:
  virtual ~WorkAreas() = default;
  virtual RecordSource* current() = 0;  // nullptr when no table is open in the selected area
  virtual RecordSource* area(std::string_view upper_alias) = 0;  // nullptr: no such alias
  virtual RecordSource* area(int /*number*/) { return nullptr; }
};

// One table as the only work area: index keys, filters and tools evaluate against it.
class SingleArea : public WorkAreas {
 public:
  SingleArea(RecordSource& source, std::string alias);
  RecordSource* current() override { return &source_; }
  RecordSource* area(std::string_view upper_alias) override;
  RecordSource* area(int number) override { return number == 1 ? &source_ : nullptr; }

 private:
  RecordSource& source_;
  std::string alias_;
};

}  // namespace zarn::expr
