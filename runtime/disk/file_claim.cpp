#include "runtime/disk/file_claim.h"

#include <map>
#include <mutex>

#include "runtime/error/runtime_error.h"

namespace runtime::disk {

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::pair<uint64_t, uint64_t>, std::weak_ptr<FileClaim>> claims;
};
Registry& registry() {
  static Registry* r = new Registry;  // never destroyed: claims may outlive static teardown
  return *r;
}

std::pair<uint64_t, uint64_t> key_of(FileId id) { return {id.device, id.inode}; }

}  // namespace

std::shared_ptr<FileClaim> FileClaim::take(const File& handle, uint64_t lock_offset, bool exclusive,
                                           Sharing sharing) {
  FileId id = handle.id();
  Registry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.mutex);
  auto it = reg.claims.find(key_of(id));
  if (it != reg.claims.end()) {
    if (std::shared_ptr<FileClaim> held = it->second.lock()) {
      if (sharing == kSoleClaim || (exclusive && !held->exclusive_))
        throw RuntimeError(error::kFileInUse, handle.path());
      return held;
    }
  }
  File own = handle.reopen(exclusive);
  if (!own.try_lock(lock_offset, 1, exclusive ? LockKind::kExclusive : LockKind::kShared))
    throw RuntimeError(error::kAccessDenied,
                       handle.path() + (exclusive ? " (open by another process)"
                                                  : " (open exclusively by another process)"));
  std::shared_ptr<FileClaim> claim(new FileClaim(std::move(own), exclusive));
  claim->id_ = id;
  reg.claims[key_of(id)] = claim;
  return claim;
}

FileClaim::~FileClaim() {
  Registry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.mutex);
  auto it = reg.claims.find(key_of(id_));
  if (it != reg.claims.end() && it->second.expired()) reg.claims.erase(it);
}

void FileClaim::rebind(File locked) {
  Registry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.mutex);
  auto it = reg.claims.find(key_of(id_));
  if (it != reg.claims.end()) reg.claims.erase(it);
  file_ = std::move(locked);
  id_ = file_.id();
  reg.claims[key_of(id_)] = weak_from_this();
}

}  // namespace runtime::disk
