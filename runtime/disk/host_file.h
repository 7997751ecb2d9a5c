// A file of the host system: the one place where the run time opens, reads, writes and locks
// files. Every failure is a RuntimeError naming the file.
//
// Locks are open file description locks (F_OFD_SETLK): they belong to this File, not to the
// process, so two Files of one path in one process exclude each other, and closing one File
// never drops the locks of another (classic POSIX locks would).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace runtime::disk {

enum class OpenMode {
  kReadOnly,
  kReadWrite,
  kCreateNew,       // read-write, the file must not exist yet
  kCreateTruncate,  // read-write, created or emptied
  kCreateOrOpen,    // read-write, created when missing, left as it is otherwise
};

enum class LockKind { kShared, kExclusive };

// Identity of the file behind a path, equal for two Files of one file.
struct FileId {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileId&) const = default;
};

// A shared memory mapping of the start of a file: stores land in the system's page cache as a
// write would (so they survive the process being killed), without a system call each.
class Mapping {
 public:
  Mapping() = default;
  Mapping(void* address, size_t length) : address_(address), length_(length) {}
  ~Mapping();
  Mapping(Mapping&& other) noexcept;
  Mapping& operator=(Mapping&& other) noexcept;
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;
  unsigned char* data() const { return static_cast<unsigned char*>(address_); }
  size_t size() const { return length_; }
  explicit operator bool() const { return address_ != nullptr; }

 private:
  void* address_ = nullptr;
  size_t length_ = 0;
};

class File {
 public:
  File() = default;
  static File open(const std::string& path, OpenMode mode);
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  bool writable() const { return writable_; }
  void close();

  // Reads up to size bytes at offset; fewer only at the end of the file.
  size_t read_at(void* buffer, size_t size, uint64_t offset) const;
  // Writes all bytes at offset; a full disk is error 56, other failures 1105.
  void write_at(const void* buffer, size_t size, uint64_t offset);
  uint64_t size() const;
  void truncate(uint64_t size);
  // Sets aside the space for size bytes at offset, the file's size unchanged, so that writing
  // them later cannot fail for want of space; false when the file system cannot (or the space
  // is short): the caller then writes as it goes.
  bool reserve(uint64_t offset, uint64_t size);
  void sync();
  FileId id() const;
  // A second descriptor of the same file with an open file description of its own (its locks
  // are its own), read-write or read-only.
  File reopen(bool writable) const;
  // Maps the file's first length bytes (the file must be that long) for reading and writing.
  // Only for a file no other process reads at the same time: over a network file system a
  // mapping is not kept coherent with other machines.
  Mapping map_start(size_t length);

  // Takes a byte-range lock without waiting: false when another open file holds a
  // conflicting lock. A lock already held by this File over the range is converted.
  bool try_lock(uint64_t start, uint64_t length, LockKind kind);
  void unlock(uint64_t start, uint64_t length);

  // Test seam: after this many more bytes written, writes fail as on a full disk.
  // A negative value (the default) means no limit.
  void set_write_budget_for_testing(int64_t bytes) { write_budget_ = bytes; }

 private:
  int fd_ = -1;
  bool writable_ = false;
  int64_t write_budget_ = -1;
  std::string path_;
};

}  // namespace runtime::disk
