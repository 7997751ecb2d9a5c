#pragma once

#include <string>

#include "runtime/disk/disk.h"

namespace zarn {

// The file's modification time as "YYYYMMDDHH:MM:SS" (local time), so that the texts of several
// files compare in time order; a missing file gives "9999123123:59:59" and sorts after all.
std::string subordtm(const runtime::disk::Disk& disk, const std::string& file);

}  // namespace zarn
