#include "runtime/disk/host_path.h"

#include <filesystem>
#include <system_error>

#include "runtime/error/runtime_error.h"

namespace runtime::disk {

namespace fs = std::filesystem;

namespace {

int number_of(const std::error_code& ec) {
  if (ec == std::errc::no_such_file_or_directory) return error::kFileNotFound;
  if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
      ec == std::errc::read_only_file_system)
    return error::kAccessDenied;
  if (ec == std::errc::no_space_on_device) return error::kDiskFull;
  if (ec == std::errc::not_a_directory || ec == std::errc::filename_too_long ||
      ec == std::errc::is_a_directory)
    return error::kInvalidPath;
  return error::kWriteError;
}

}  // namespace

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
  if (ec) throw RuntimeError(number_of(ec), path + " (remove: " + ec.message() + ")");
  return removed;
}

void rename_file(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) throw RuntimeError(number_of(ec), from + " -> " + to + " (rename: " + ec.message() + ")");
}

uint64_t free_space(const std::string& path) {
  std::error_code ec;
  fs::space_info info = fs::space(path, ec);
  if (ec) throw RuntimeError(number_of(ec), path + " (free space: " + ec.message() + ")");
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
