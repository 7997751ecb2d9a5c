#include "runtime/disk/host_path.h"

#include <filesystem>
#include <system_error>

#include "runtime/disk/host_error.h"
#include "runtime/error/runtime_error.h"

namespace runtime::disk {

namespace fs = std::filesystem;

bool path_exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool is_directory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool remove_file(const std::string& path) {
  std::error_code ec;
  bool removed = fs::remove(path, ec);
  if (ec) throw_host_error(ec, error::kWriteError, path, "remove");
  return removed;
}

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

void rename_file(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) throw_host_error(ec, error::kWriteError, from + " -> " + to, "rename");
}

uint64_t free_space(const std::string& path) {
  std::error_code ec;
  fs::space_info info = fs::space(path, ec);
  if (ec) throw_host_error(ec, error::kReadError, path, "free space");
  return info.available;
}

std::string extension_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return path.substr(dot);
}

std::string replace_extension(const std::string& path, const std::string& extension) {
  std::string ext = extension_of(path);
  return path.substr(0, path.size() - ext.size()) + extension;
}

}  // namespace runtime::disk
