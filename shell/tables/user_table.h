// The user table's own steps in the opener: its first two records, and the base fields that an
// older table lacks.
#pragma once

#include <string>

#include "runtime/dbf/table.h"

namespace zarn::tables {

// Appends the system user and the list entry FIRMA / WORK to an empty user table (open with its
// scrambled fields raw).
void add_first_records(runtime::dbf::Table& users);

// A user record made at start or at login: all 42 rights in the main window, entered today, its
// own code as the writer. module_rights fills every module rights column with that letter (none:
// the columns stay empty).
struct NewUser {
  std::string meno, kod, firma, work;  // plain texts in 1250
  char module_rights = 0;
};
void append_user(runtime::dbf::Table& users, const NewUser& user);

// The audit texts of a write now: the user's code (zarn(6)) and the time as hh:mm:ss.
std::string audit_user();
std::string audit_time();

}  // namespace zarn::tables
