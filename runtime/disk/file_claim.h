// A process's claim on a file: the open lock (shared or exclusive) that keeps other processes
// out, held once for the whole process on a descriptor of the claim's own. Every handle that
// the process opens on the file joins the one claim, so a table can be open under two aliases
// while it is open exclusively, and closing one handle neither drops the claim nor the locks
// of another (each handle keeps its own descriptor and OFD locks).
//
//   auto claim = FileClaim::take(file, kOpenLock, /*exclusive=*/true, FileClaim::kJoin);
//   ... claim->handles() > 1: another handle of this process may change the file ...
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/disk/host_file.h"

namespace runtime::disk {

class FileClaim : public std::enable_shared_from_this<FileClaim> {
 public:
  enum Sharing {
    kJoin,       // join this process's claim on the file when it allows the wanted kind
    kSoleClaim,  // only a claim no handle of this process holds (recreating a file)
  };

  // Claims the file behind handle, whose lock_offset byte is the open lock. Throws 3 when this
  // process holds a claim that the wanted one cannot join (a shared claim for an exclusive
  // open, or any claim for kSoleClaim), 1705 when another process holds a conflicting one.
  // An exclusive claim is joined by shared opens as well: it is this process's to share.
  static std::shared_ptr<FileClaim> take(const File& handle, uint64_t lock_offset, bool exclusive,
                                         Sharing sharing);
  ~FileClaim();
  FileClaim(const FileClaim&) = delete;
  FileClaim& operator=(const FileClaim&) = delete;

  bool exclusive() const { return exclusive_; }
  // The handles of this process holding the claim.
  long handles() const { return weak_from_this().use_count(); }
  // The file was replaced under its name (pack): locked is a descriptor of the new file that
  // already holds the open lock of this claim's kind; it becomes the claim's own.
  void rebind(File locked);

  // Writes that one handle holds back (appends it gathers into a block): every handle of the
  // claim has them written out before it reads or changes the file. write_out is the holder's
  // and clears the hold; one handle holds at a time.
  void hold_writes(std::function<void()> write_out) { write_out_ = std::move(write_out); }
  void release_writes() { write_out_ = nullptr; }
  bool writes_held() const { return static_cast<bool>(write_out_); }
  void write_out_held() {
    if (!write_out_) return;
    std::function<void()> write_out = std::move(write_out_);
    write_out_ = nullptr;
    write_out();
  }

 private:
  FileClaim(File file, bool exclusive) : file_(std::move(file)), exclusive_(exclusive) {}
  File file_;
  bool exclusive_;
  FileId id_;
  std::function<void()> write_out_;
};

}  // namespace runtime::disk
