#include "qrtool/base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

bool write_all(int fd, const void* bytes, size_t length) {
  const char* at = static_cast<const char*>(bytes);
  while (length > 0) {
    const ssize_t n = write(fd, at, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

// Closes fd; false when the close or the write before it failed, errno kept from the first.
bool close_after(int fd, bool written) {
  const int saved = errno;
  const bool closed = close(fd) == 0;
  if (!written) errno = saved;
  return written && closed;
}

int write_in_place(const char* path, const void* bytes, size_t length) {
  const int fd = open(path, O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return -1;
  return close_after(fd, write_all(fd, bytes, length)) ? 0 : -1;
}

mode_t creation_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::FILE* open_regular_file(const char* path) {
  // Opened without waiting, so that a FIFO cannot hold the open; checked on the open file.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    errno = EINVAL;
    return nullptr;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, "rb");
  if (!file) close(fd);
  return file;
}

int replace_file(const char* path, const void* bytes, size_t length) {
  // A name that is a link stands for the file it points to: that file is replaced, the link kept.
  std::string target = path;
  struct stat status;
  if (lstat(path, &status) == 0 && S_ISLNK(status.st_mode)) {
    if (char* resolved = realpath(path, nullptr)) {
      target = resolved;
      std::free(resolved);
    }
  }
  const bool exists = stat(target.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode)) return write_in_place(target.c_str(), bytes, length);
  if (target.empty()) {
    errno = ENOENT;
    return -1;
  }

  std::string temporary = target + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  const mode_t mode = exists ? status.st_mode & 07777 : creation_mode();
  const bool written = fchmod(fd, mode) == 0 && write_all(fd, bytes, length);
  if (!close_after(fd, written) || rename(temporary.c_str(), target.c_str()) != 0) {
    const int saved = errno;
    unlink(temporary.c_str());
    errno = saved;
    return -1;
  }
  return 0;
}
