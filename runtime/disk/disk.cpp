#include "runtime/disk/disk.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "runtime/disk/exclusive_claim.h"
#include "runtime/disk/host_error.h"
#include "runtime/disk/replace_file.h"
#include "runtime/error/runtime_error.h"

namespace runtime::disk {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void invalid_path(const std::string& shell) {
  throw RuntimeError(error::kInvalidPath, shell);
}

// A failed host operation on a shell path.
[[noreturn]] void host_failure(const std::error_code& ec, const std::string& shell, const char* operation) {
  throw_host_error(ec, error::kWriteError, shell, operation);
}

std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The host name of one component inside dir: the exact name when it exists, else the first
// entry (in name order, so the choice is stable) equal to it without regard to case.
std::optional<std::string> find_component(const fs::path& dir, const std::string& component) {
  std::error_code ec;
  if (fs::exists(dir / component, ec)) return component;
  std::optional<std::string> found;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (shell_upper(name) == component && (!found || name < *found)) found = name;
  }
  return found;
}

std::time_t to_time_t(const struct stat& st) { return st.st_mtime; }

}  // namespace

Disk::Disk(DriveMap map) : map_(std::move(map)) {}

std::string Disk::current_directory() const {
  ShellPath path = parse(here_.directory);
  path.trailing_separator = true;
  return path.text();
}

void Disk::set_current_directory(const std::string& shell_dir) {
  const ShellPath path = parse(shell_dir);
  if (!path.drive || !fs::is_directory(resolve(path))) invalid_path(shell_dir);
  here_.drive = path.drive;
  here_.directory = "\\";
  for (const std::string& c : path.components) here_.directory += c + "\\";
}

ShellPath Disk::parse(const std::string& shell) const {
  std::optional<ShellPath> path = parse_shell_path(shell, here_);
  if (!path || !map_.root_of(*path)) invalid_path(shell);
  return *path;
}

fs::path Disk::resolve(const ShellPath& path) const {
  fs::path host = *map_.root_of(path);
  bool missing = false;
  for (const std::string& component : path.components) {
    std::optional<std::string> name;
    if (!missing) name = find_component(host, component);
    missing = !name;
    host /= name ? *name : lower(component);
  }
  return host;
}

fs::path Disk::host_path(const std::string& shell) const { return resolve(parse(shell)); }

std::string Disk::full_path(const std::string& shell) const { return parse(shell).text(); }

bool Disk::exists(const std::string& shell) const {
  std::error_code ec;
  return fs::exists(host_path(shell), ec);
}

bool Disk::is_directory(const std::string& shell) const {
  std::error_code ec;
  return fs::is_directory(host_path(shell), ec);
}

bool Disk::drive_ready(char letter) const { return free_space(letter).has_value(); }

std::optional<std::uintmax_t> Disk::free_space(char letter) const {
  if (!map_.has_drive(letter)) return std::nullopt;
  std::error_code ec;
  const fs::space_info info = fs::space(host_path(std::string(1, letter) + ":\\"), ec);
  if (ec) return std::nullopt;
  return info.available;
}

std::optional<std::time_t> Disk::file_time(const std::string& shell) const {
  struct stat st;
  if (::stat(host_path(shell).c_str(), &st) != 0) return std::nullopt;
  return to_time_t(st);
}

std::vector<DirEntry> Disk::list(const std::string& shell_dir) const {
  const fs::path dir = host_path(shell_dir);
  std::vector<DirEntry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat st;
    if (::stat(it->path().c_str(), &st) != 0) continue;
    DirEntry e;
    e.name = it->path().filename().string();
    e.directory = S_ISDIR(st.st_mode);
    e.read_only = (st.st_mode & S_IWUSR) == 0;
    e.hidden = e.name[0] == '.';
    e.size = e.directory ? 0 : static_cast<std::uintmax_t>(st.st_size);
    e.modified = to_time_t(st);
    entries.push_back(e);
  }
  if (ec) host_failure(ec, shell_dir, "list");
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

void Disk::make_directory(const std::string& shell_dir) {
  std::error_code ec;
  fs::create_directories(host_path(shell_dir), ec);
  if (ec) host_failure(ec, shell_dir, "make directory");
}

void Disk::remove_file(const std::string& shell) {
  const fs::path host = host_path(shell);
  std::error_code ec;
  if (fs::is_directory(host, ec)) host_failure(std::make_error_code(std::errc::is_a_directory), shell, "remove");
  if (!remove_claimed(host)) host_failure(std::make_error_code(std::errc::no_such_file_or_directory), shell, "remove");
}

void Disk::remove_directory(const std::string& shell_dir) {
  const fs::path host = host_path(shell_dir);
  std::error_code ec;
  if (!fs::is_directory(host, ec))
    host_failure(std::make_error_code(std::errc::not_a_directory), shell_dir, "remove directory");
  fs::remove(host, ec);
  if (ec) host_failure(ec, shell_dir, "remove directory");
}

void Disk::rename(const std::string& from, const std::string& to) {
  const fs::path source = host_path(from);
  const fs::path target = host_path(to);
  std::error_code ec;
  if (!fs::is_directory(source, ec) && fs::exists(source, ec)) return rename_claimed(source, target);
  fs::rename(source, target, ec);
  if (ec) host_failure(ec, from, "rename");
}

File Disk::create_new_file(const std::string& shell) { return File::open(host_path(shell), OpenMode::kCreateNew); }

void Disk::replace_file(const std::string& shell, const std::function<void(File&)>& write) {
  disk::replace_file(host_path(shell), write);
}

void Disk::copy_file(const std::string& from, const std::string& to) {
  disk::copy_file(host_path(from), host_path(to));
}

}  // namespace runtime::disk
