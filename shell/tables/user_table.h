// The user table's own steps in the opener: its first two records, and the base fields that an
// older table lacks.
#pragma once

#include <string>

#include "runtime/dbf/table.h"

namespace zarn::tables {

// Appends the system user and the list entry FIRMA / WORK to an empty user table (open with its
// scrambled fields raw).
void add_first_records(runtime::dbf::Table& users);

// The audit texts of a write now: the user's code (zarn(6)) and the time as hh:mm:ss.
std::string audit_user();
std::string audit_time();

}  // namespace zarn::tables
