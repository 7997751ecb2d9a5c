// The desktop's trash as the freedesktop.org trash layout has it: the file goes to
// $XDG_DATA_HOME/Trash/files (by default ~/.local/share/Trash) under a free name, and a
// .trashinfo file of the same name in Trash/info tells where it came from and when.
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "runtime/disk/disk.h"
#include "runtime/disk/exclusive_claim.h"
#include "runtime/disk/host_error.h"
#include "runtime/disk/replace_file.h"
#include "runtime/error/runtime_error.h"

namespace runtime::disk {

namespace fs = std::filesystem;

namespace {

fs::path trash_directory() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "Trash";
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : "/tmp") / ".local/share/Trash";
}

std::string deletion_date() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

// The path's bytes with every byte outside the unreserved set written as %XX.
std::string uri_path(const std::string& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
    else out += {'%', kHex[c >> 4], kHex[c & 15]};
  }
  return out;
}

}  // namespace

void Disk::move_to_trash(const std::string& shell) {
  const fs::path host = host_path(shell);
  std::error_code ec;
  if (!fs::is_regular_file(host, ec)) throw_host_error(std::make_error_code(std::errc::no_such_file_or_directory), error::kWriteError, shell, "trash");
  const fs::path trash = trash_directory();
  fs::create_directories(trash / "files", ec);
  fs::create_directories(trash / "info", ec);
  if (ec) throw_host_error(ec, error::kWriteError, shell, "trash");
  std::string name = host.filename().string();
  for (int n = 2; fs::exists(trash / "files" / name) || fs::exists(trash / "info" / (name + ".trashinfo")); ++n)
    name = host.stem().string() + "." + std::to_string(n) + host.extension().string();
  {
    std::ofstream info(trash / "info" / (name + ".trashinfo"));
    info << "[Trash Info]\nPath=" << uri_path(fs::absolute(host).string()) << "\nDeletionDate=" << deletion_date() << "\n";
    if (!info) throw_host_error(std::make_error_code(std::errc::io_error), error::kWriteError, shell, "trash");
  }
  try {
    rename_claimed(host, trash / "files" / name);
  } catch (const RuntimeError&) {
    // Another file system: copied there, then removed here.
    disk::copy_file(host.string(), (trash / "files" / name).string());
    remove_claimed(host);
  }
}

}  // namespace runtime::disk
