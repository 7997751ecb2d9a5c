#include "runtime/disk/host_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/disk/host_error.h"
#include "runtime/error/runtime_error.h"

namespace runtime::disk {

namespace {

[[noreturn]] void fail(int number, const std::string& path, const char* what, int err) {
  throw RuntimeError(number, path + " (" + what + ": " + std::strerror(err) + ")");
}

}  // namespace

File File::open(const std::string& path, OpenMode mode) {
  if (path.empty() || path.find('\0') != std::string::npos)
    throw RuntimeError(error::kInvalidPath, "\"" + path + "\"");
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::kReadOnly: flags |= O_RDONLY; break;
    case OpenMode::kReadWrite: flags |= O_RDWR; break;
    case OpenMode::kCreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    case OpenMode::kCreateTruncate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case OpenMode::kCreateOrOpen: flags |= O_RDWR | O_CREAT; break;
  }
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    int err = errno;
    throw_host_error(err, error::kReadError, path, "open");
  }
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw RuntimeError(error::kInvalidPath, path + " (a directory)");
  }
  File file;
  file.fd_ = fd;
  file.writable_ = mode != OpenMode::kReadOnly;
  file.path_ = path;
  return file;
}

File::~File() { close(); }

File::File(File&& other) noexcept
    : fd_(other.fd_), writable_(other.writable_), write_budget_(other.write_budget_),
      path_(std::move(other.path_)) {
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    writable_ = other.writable_;
    write_budget_ = other.write_budget_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

void File::close() {
  if (fd_ >= 0) {
    ::close(fd_);  // releases every OFD lock of this description
    fd_ = -1;
  }
}

size_t File::read_at(void* buffer, size_t size, uint64_t offset) const {
  size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < size) {
    ssize_t n = ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(error::kReadError, path_, "read", errno);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

void File::write_at(const void* buffer, size_t size, uint64_t offset) {
  if (!writable_) throw RuntimeError(error::kAccessDenied, path_ + " (opened read-only)");
  size_t allowed = size;
  if (write_budget_ >= 0 && static_cast<uint64_t>(write_budget_) < size)
    allowed = static_cast<size_t>(write_budget_);
  size_t done = 0;
  const auto* in = static_cast<const char*>(buffer);
  while (done < allowed) {
    ssize_t n = ::pwrite(fd_, in + done, allowed - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      fail(err == ENOSPC || err == EDQUOT ? error::kDiskFull : error::kWriteError, path_,
           "write", err);
    }
    done += static_cast<size_t>(n);
  }
  if (write_budget_ >= 0) {
    write_budget_ -= static_cast<int64_t>(done);
    if (done < size) fail(error::kDiskFull, path_, "write", ENOSPC);
  }
}

uint64_t File::size() const {
  struct stat st;
  if (fstat(fd_, &st) != 0) fail(error::kReadError, path_, "stat", errno);
  return static_cast<uint64_t>(st.st_size);
}

bool File::reserve(uint64_t offset, uint64_t size) {
  if (!writable_) return false;
  if (write_budget_ >= 0 && static_cast<uint64_t>(write_budget_) < size) return false;
  int rc;
  do {
    rc = ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset), static_cast<off_t>(size));
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

void File::truncate(uint64_t size) {
  if (!writable_) throw RuntimeError(error::kAccessDenied, path_ + " (opened read-only)");
  int rc;
  do {
    rc = ::ftruncate(fd_, static_cast<off_t>(size));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    int err = errno;
    fail(err == ENOSPC ? error::kDiskFull : error::kWriteError, path_, "truncate", err);
  }
}

void File::sync() {
  if (::fdatasync(fd_) != 0) fail(error::kWriteError, path_, "sync", errno);
}

FileId File::id() const {
  struct stat st;
  if (fstat(fd_, &st) != 0) fail(error::kReadError, path_, "stat", errno);
  return FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

File File::reopen(bool writable) const {
  // Through /proc the same inode is opened again, whatever has been renamed over its name.
  try {
    File again = open("/proc/self/fd/" + std::to_string(fd_),
                      writable ? OpenMode::kReadWrite : OpenMode::kReadOnly);
    again.path_ = path_;
    return again;
  } catch (const RuntimeError& e) {
    throw RuntimeError(e.number(), path_ + " (opened again)");
  }
}

bool File::try_lock(uint64_t start, uint64_t length, LockKind kind) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = kind == LockKind::kShared ? F_RDLCK : F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(start);
  fl.l_len = static_cast<off_t>(length);
  for (;;) {
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return false;
    fail(error::kAccessDenied, path_, "lock", errno);
  }
}

void File::unlock(uint64_t start, uint64_t length) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(start);
  fl.l_len = static_cast<off_t>(length);
  while (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
    if (errno != EINTR) fail(error::kAccessDenied, path_, "unlock", errno);
  }
}

Mapping File::map_start(size_t length) {
  void* address = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (address == MAP_FAILED) fail(error::kWriteError, path_, "map", errno);
  return Mapping(address, length);
}

Mapping::~Mapping() {
  if (address_) ::munmap(address_, length_);
}

Mapping::Mapping(Mapping&& other) noexcept : address_(other.address_), length_(other.length_) {
  other.address_ = nullptr;
}

Mapping& Mapping::operator=(Mapping&& other) noexcept {
  if (this != &other) {
    if (address_) ::munmap(address_, length_);
    address_ = other.address_;
    length_ = other.length_;
    other.address_ = nullptr;
  }
  return *this;
}

}  // namespace runtime::disk
