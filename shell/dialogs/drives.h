// Drives and directories as installation, archiving and upgrades ask for them, with the
// questions to the user on the way.
#pragma once

#include <string>

#include "runtime/disk/disk.h"

namespace zarn::dialogs {

// Whether the drive is ready; while it is not, asks the user to insert a medium ("O.K." tries
// again, "Zrušiť" gives false).
bool diskexis(const runtime::disk::Disk& disk, char letter);

// Whether the directory exists afterwards. With may_create a missing directory is created (a
// network path only when its share is there; otherwise the user is told); without it the user
// is told that the archive directory is missing, unless quiet. The creation is a guarded
// statement, run while the public flag _novzxx_ tells the error handler that a directory was
// being created.
bool creatdir(runtime::disk::Disk& disk, bool may_create, const std::string& path, bool quiet = false);

}  // namespace zarn::dialogs
