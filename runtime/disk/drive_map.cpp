#include "runtime/disk/drive_map.h"

namespace runtime::disk {

namespace {

char drive_key(char letter) { return shell_upper(std::string(1, letter))[0]; }

}  // namespace

void DriveMap::map_drive(char letter, const std::filesystem::path& host_dir) {
  drives_[drive_key(letter)] = std::filesystem::absolute(host_dir).lexically_normal();
}

void DriveMap::map_share(const std::string& share, const std::filesystem::path& host_dir) {
  shares_[shell_upper(share)] = std::filesystem::absolute(host_dir).lexically_normal();
}

bool DriveMap::has_drive(char letter) const { return drives_.count(drive_key(letter)) != 0; }

bool DriveMap::has_share(const std::string& share) const {
  return shares_.count(shell_upper(share)) != 0;
}

const std::filesystem::path* DriveMap::root_of(const ShellPath& path) const {
  if (path.drive) {
    auto it = drives_.find(path.drive);
    return it == drives_.end() ? nullptr : &it->second;
  }
  auto it = shares_.find(path.share);
  return it == shares_.end() ? nullptr : &it->second;
}

}  // namespace runtime::disk
