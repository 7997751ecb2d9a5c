// Small text files of an installation (settings, window position), read whole through the disk
// layer.
#pragma once

#include <optional>
#include <string>

namespace zarn::startup {

// The file of a shell path, or nothing when it is missing or cannot be read.
std::optional<std::string> read_small_file(const std::string& shell_path);

}  // namespace zarn::startup
