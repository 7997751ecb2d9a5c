// A table in memory and a session for the tests of the expression language.
#pragma once

#include <string>
#include <vector>

#include "runtime/expr/context.h"
#include "runtime/expr/functions.h"
#include "runtime/expr/record_source.h"
#include "runtime/expr/variables.h"
#include "runtime/expr/command.h"

namespace zarn::expr::testing {

class MemTable : public RecordSource {
 public:
  std::vector<std::string> names;     // upper case
  std::vector<std::vector<Value>> rows;
  std::vector<bool> deleted_flags;
  size_t pos = 0;                     // 0-based; rows.size() is end of file
  mutable int reads = 0;

  int field_slot(std::string_view n) const override {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == n) return static_cast<int>(i);
    return -1;
  }
  using RecordSource::layout_changed;
  void read_field(int slot, Value& out) const override {
    ++reads;
    out = rows[pos][static_cast<size_t>(slot)];
  }
  bool deleted() const override { return pos < rows.size() && deleted_flags[pos]; }
  int64_t recno() const override { return static_cast<int64_t>(pos + 1); }
  int64_t reccount() const override { return static_cast<int64_t>(rows.size()); }
  bool eof() const override { return pos >= rows.size(); }
  bool bof() const override { return false; }
  bool found() const override { return true; }
};

class Areas : public WorkAreas {
 public:
  std::vector<std::pair<std::string, RecordSource*>> list;
  RecordSource* selected = nullptr;
  RecordSource* current() override { return selected; }
  RecordSource* area(std::string_view a) override {
    for (auto& [name, src] : list)
      if (name == a) return src;
    return nullptr;
  }
};

// Converts between the UTF-8 of the test sources and the code page 1250 of the run time.
std::string to_1250(const std::string& utf8);
std::string from_1250(const std::string& cp1250);

// Julian day of a civil date, for the fixtures.
int64_t jd(int y, int m, int d);

}  // namespace zarn::expr::testing
