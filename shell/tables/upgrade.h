// Structure upgrade of a table older than the program, and column insertion into the user table.
//
// A table is never moved away before its replacement exists: the table is claimed exclusively
// (nobody else may have it open), the new structure is built under a temporary name beside it,
// the records are copied and counted, and only then is the new file renamed over the old one.
// A crash at any point leaves the old table or the new one under the name, never neither.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/dbf/table.h"

namespace zarn::tables {

// Rebuilds the table at host path with the given structure, keeping its code page and its
// records (matched by name). The table must be closed in this process. Throws 1705 while
// another process has it open, 9999 "nepodarilo sa zmodifikovať súbor NAME.DBF" when the copy
// fails or loses records; the old table then stays as it was.
void transfor(const std::string& host_path, const std::vector<runtime::dbf::FieldSpec>& fields,
              int installation_code_page);

// Inserts field nm (type zt, width zd) into the user table after its first ix fields (100 or
// any number not below the field count appends it), with the same guarantees as transfor; the
// user table's index file is deleted so that the opener rebuilds it. The table must be closed.
void roztahuj(const std::string& host_path, const std::string& index_host_path, const std::string& nm, int ix,
              char zt, int zd, int installation_code_page);

// The text of an upgrade failure ("nepodarilo sa zmodifikovať súbor NAME.DBF").
std::string upgrade_failure_text(const std::string& host_path);

// Test seam: the next upgrade's new table fails to write after this many bytes, as on a full
// disk.
void set_upgrade_write_budget_for_testing(std::optional<int64_t> bytes);

}  // namespace zarn::tables
