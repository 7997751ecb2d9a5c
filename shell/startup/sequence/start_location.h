// Where the program was started, as the shell names it: the host working directory mapped back
// through the installation's drive map.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zarn::startup {

struct StartLocation {
  std::string drive;      // "C:", or the network share "\\SERVER\DATA", or the host directory
  std::string directory;  // "\ZARN\PROGHLAV" below the drive; "\" at its root
  bool one_letter = false;  // on a drive letter (not a share, not outside every mapping)
  std::string shell_path() const { return drive + directory; }
};

// The nearest mapping that holds host_dir wins. Outside every mapping the drive is the host
// directory itself.
StartLocation locate_start(const std::string& host_dir,
                           const std::vector<std::pair<std::string, std::string>>& drives);

}  // namespace zarn::startup
