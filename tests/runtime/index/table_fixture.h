// Small tables for the index tests, made through the table engine.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/dbf/table.h"
#include "runtime/dbf/value.h"
#include "runtime/index/table_indexes.h"

namespace fixture {

using runtime::dbf::FieldSpec;
using runtime::dbf::Table;
using runtime::dbf::Value;

// MENO C10, SUMA N10.2, DATUM D, AKTIV L.
inline std::unique_ptr<Table> people(const std::string& path) {
  return Table::create(path, {{"MENO", 'C', 10}, {"SUMA", 'N', 10, 2}, {"DATUM", 'D'}, {"AKTIV", 'L'}});
}

inline void add(Table& t, const std::string& meno, double suma, int yyyymmdd = 0, bool aktiv = true) {
  Value date = yyyymmdd ? Value::date(runtime::dbf::julian_day(yyyymmdd / 10000, yyyymmdd / 100 % 100,
                                                                yyyymmdd % 100))
                        : Value::null();
  std::vector<Value> v{Value::text(meno), Value::number(suma), date, Value::logical(aktiv)};
  t.append(v);
}

inline std::vector<uint32_t> recnos(const std::vector<runtime::index::IndexEntry>& entries) {
  std::vector<uint32_t> out;
  for (auto& e : entries) out.push_back(e.recno);
  return out;
}

}  // namespace fixture
