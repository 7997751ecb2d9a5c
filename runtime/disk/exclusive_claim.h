// The rule for files that other processes may hold open: on Linux a file can be renamed or
// deleted under another process's open descriptor, and that process's later writes are lost
// without an error. So a table is claimed exclusively through its open lock, which every open
// of the table holds shared or exclusive, before it is renamed, deleted or recreated; the claim
// is refused while any other open of the file exists, in this process or another.
//
// An index file has no open lock of its own: it is open only with its table, so claiming the
// table claims its indexes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/disk/file_claim.h"

namespace runtime::disk {

// The byte of a table file that every open of the table locks (shared or exclusive).
inline constexpr uint64_t kOpenLockByte = 0x7FFFFFFF;

// Claims the host file exclusively until the returned claim is released. Throws 1705 while
// another process has the file open, 3 while a handle of this process has it, 1 when it is
// missing (and 1705 when the file may not be written).
std::shared_ptr<FileClaim> claim_exclusively(const std::string& path);

// Removes the file under an exclusive claim; false when it did not exist.
bool remove_claimed(const std::string& path);
// Renames a file under exclusive claims of it and of the file it replaces, if any.
void rename_claimed(const std::string& from, const std::string& to);

}  // namespace runtime::disk
