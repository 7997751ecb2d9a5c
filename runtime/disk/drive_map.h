// Which host directory stands behind each drive letter and network share of the shell. Filled
// from the installation settings; nothing outside these roots is reachable through the shell.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "runtime/disk/shell_path.h"

namespace runtime::disk {

class DriveMap {
 public:
  void map_drive(char letter, const std::filesystem::path& host_dir);
  // share as the shell writes it: "\\SERVER\SHARE" (any case).
  void map_share(const std::string& share, const std::filesystem::path& host_dir);

  bool has_drive(char letter) const;
  bool has_share(const std::string& share) const;
  // The host directory of the path's drive or share, or null when it is not mapped.
  const std::filesystem::path* root_of(const ShellPath& path) const;

 private:
  std::map<char, std::filesystem::path> drives_;
  std::map<std::string, std::filesystem::path> shares_;
};

}  // namespace runtime::disk
