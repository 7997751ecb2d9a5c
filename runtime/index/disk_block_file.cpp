#include "runtime/index/disk_block_file.h"

#include <chrono>
#include <thread>

#include "runtime/error/runtime_error.h"

namespace runtime::index {

namespace {

// A byte far beyond any index file's data: locking it excludes other writers of the file
// without touching the ranges other programs lock.
constexpr uint64_t UPDATE_LOCK = 0x7FFFFFFEu;
constexpr auto UPDATE_WAIT = std::chrono::seconds(10);

}  // namespace

void DiskBlockFile::begin_update() {
  if (!shared_ || depth_++ > 0) return;
  auto until = std::chrono::steady_clock::now() + UPDATE_WAIT;
  while (!file_.try_lock(UPDATE_LOCK, 1, disk::LockKind::kExclusive)) {
    if (std::chrono::steady_clock::now() > until) {
      depth_ = 0;
      throw RuntimeError(error::kFileInUseByAnother, file_.path());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void DiskBlockFile::end_update() {
  if (!shared_ || depth_ == 0 || --depth_ > 0) return;
  file_.unlock(UPDATE_LOCK, 1);
}

}  // namespace runtime::index
