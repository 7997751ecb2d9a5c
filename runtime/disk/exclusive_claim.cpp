#include "runtime/disk/exclusive_claim.h"

#include "runtime/disk/host_path.h"
#include "runtime/error/runtime_error.h"

namespace runtime::disk {

std::shared_ptr<FileClaim> claim_exclusively(const std::string& path) {
  File file = File::open(path, OpenMode::kReadWrite);
  return FileClaim::take(file, kOpenLockByte, true, FileClaim::kSoleClaim);
}

bool remove_claimed(const std::string& path) {
  std::shared_ptr<FileClaim> claim;
  try {
    claim = claim_exclusively(path);
  } catch (const RuntimeError& e) {
    if (e.number() == error::kFileNotFound) return false;
    throw;
  }
  return remove_file(path);
}

void rename_claimed(const std::string& from, const std::string& to) {
  std::shared_ptr<FileClaim> source = claim_exclusively(from);
  std::shared_ptr<FileClaim> target;
  if (path_exists(to) && !is_directory(to) && !same_file(from, to)) target = claim_exclusively(to);
  rename_file(from, to);
}

}  // namespace runtime::disk
