// The installation's settings file as zarnadm reads it: the four installation values and the
// drive map. Lines "key=value"; "#" begins a comment. Keys: kind (single, network, hosted),
// codepage (1250, 852, 895), number (4 characters), root (the root directory, "\ZARN"), and
// "drive X" = a host directory (relative paths start at the settings file's directory).
#pragma once

#include <string>

#include "runtime/disk/drive_map.h"
#include "shell/core/session.h"

namespace zarnadm {

struct Settings {
  zarn::Installation installation;
  runtime::disk::DriveMap drives;
};

// The settings file "zarn.conf" of the installation directory dir. A missing file, or a
// value it cannot take, is std::runtime_error naming the line.
Settings read_settings(const std::string& dir);

}  // namespace zarnadm
