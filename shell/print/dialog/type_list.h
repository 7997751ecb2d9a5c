// The module's list of print-output types (alias tlaczoz) and the record of one type, which
// holds the settings the dialog starts from and stores after printing. Every write to it is
// made under its record lock.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/dbf/value.h"

namespace zarn::print {

// Opens a table through the running module's opener ("zarn" + app_name + "ot") with the given
// name; exist_f as given. True when the alias is then open.
bool open_module_table(const std::string& name, const std::string& alias, bool create = true);

// The settings record: the type's record in tlaczoz, or, when the browse prints tlaczoz itself,
// the record of tlacar whose subort is "arzozn".
class SettingsRecord {
 public:
  SettingsRecord() = default;
  SettingsRecord(std::string alias, uint32_t recno) : alias_(std::move(alias)), recno_(recno) {}
  bool valid() const { return recno_ != 0; }
  const std::string& alias() const { return alias_; }
  uint32_t recno() const { return recno_; }

  std::string text(const char* field) const;  // trimmed; "" when the table has no such field
  bool logical(const char* field) const;
  double number(const char* field) const;
  // Writes the fields (those the table has) with the audit fields under the record's lock;
  // false, and nothing written, when the lock could not be had.
  bool write(const std::vector<std::pair<const char*, runtime::dbf::Value>>& fields) const;

 private:
  runtime::dbf::Value value(const char* field) const;
  std::string alias_;
  uint32_t recno_ = 0;
};

// The first record of the open alias whose numeric field equals `type` (its `tlac`), or whose
// character field equals `subort` (the tlacar case).
SettingsRecord find_type(const std::string& alias, int type);
SettingsRecord find_subort(const std::string& alias, const std::string& subort);

}  // namespace zarn::print
