#include "runtime/disk/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "runtime/disk/exclusive_claim.h"
#include "runtime/disk/host_error.h"
#include "runtime/disk/host_path.h"
#include "runtime/error/runtime_error.h"

namespace runtime::disk {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMark = ".~";
constexpr std::string_view kSuffix = ".tmp";
constexpr size_t kCopyChunk = 64 * 1024;

std::atomic<unsigned long> g_next_temporary{0};

std::string directory_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string file_name_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool all_digits_and_dash(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if ((c < '0' || c > '9') && c != '-') return false;
  return true;
}

void remove_quietly(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace

TemporaryFile create_temporary_beside(const std::string& path) {
  const std::string stem = path + std::string(kMark) + std::to_string(::getpid()) + "-";
  for (;;) {
    TemporaryFile t;
    t.path = stem + std::to_string(g_next_temporary++) + std::string(kSuffix);
    try {
      t.file = File::open(t.path, OpenMode::kCreateNew);
      return t;
    } catch (const RuntimeError& e) {
      // A leftover of an earlier process with this process's id: take the next number.
      if (e.number() != error::kFileExists) throw;
    }
  }
}

std::vector<std::string> temporaries_beside(const std::string& path) {
  const std::string prefix = file_name_of(path) + std::string(kMark);
  std::vector<std::string> found;
  std::error_code ec;
  for (fs::directory_iterator it(directory_of(path), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() + kSuffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
      continue;
    std::string_view middle(name);
    middle = middle.substr(prefix.size(), middle.size() - prefix.size() - kSuffix.size());
    if (all_digits_and_dash(middle)) found.push_back(it->path().string());
  }
  return found;
}

void replace_file(const std::string& path, const std::function<void(File&)>& write) {
  TemporaryFile temp = create_temporary_beside(path);
  try {
    write(temp.file);
    temp.file.sync();
    temp.file.close();
    std::shared_ptr<FileClaim> old;
    if (path_exists(path)) old = claim_exclusively(path);
    rename_file(temp.path, path);
  } catch (...) {
    temp.file.close();
    remove_quietly(temp.path);
    throw;
  }
  sync_directory_of(path);
}

void copy_file(const std::string& from, const std::string& to) {
  File in = File::open(from, OpenMode::kReadOnly);
  replace_file(to, [&](File& out) {
    std::vector<char> chunk(kCopyChunk);
    uint64_t at = 0;
    while (size_t n = in.read_at(chunk.data(), chunk.size(), at)) {
      out.write_at(chunk.data(), n, at);
      at += n;
    }
  });
}

void sync_directory_of(const std::string& path) {
  const std::string dir = directory_of(path);
  int fd;
  do {
    fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw_host_error(errno, error::kWriteError, dir, "open directory");
  int rc = ::fsync(fd);
  int err = errno;
  ::close(fd);
  // Some file systems (network shares among them) cannot sync a directory; the rename stands.
  if (rc != 0 && err != EINVAL && err != EROFS) throw_host_error(err, error::kWriteError, dir, "sync");
}

}  // namespace runtime::disk
