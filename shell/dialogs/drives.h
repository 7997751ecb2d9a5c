// Drives and directories as installation, archiving and upgrades ask for them, with the
// questions to the user on the way.
#pragma once

#include <functional>
#include <string>

#include "runtime/disk/disk.h"

namespace zarn::dialogs {

// Whether the drive is ready; while it is not, asks the user to insert a medium ("O.K." tries
// again, "Zrušiť" gives false).
bool diskexis(const runtime::disk::Disk& disk, char letter);

// Whether the directory exists afterwards. With may_create a missing directory is created (a
// network path only when its share is there; otherwise the user is told); without it the user
// is told that the archive directory is missing, unless quiet.
bool creatdir(runtime::disk::Disk& disk, bool may_create, const std::string& path, bool quiet = false);

// The statement guard of the error handler, once there is one: runs the creation so that a
// failure is handled while the public flag _novzxx_ says a directory was being created.
// Without one a failure is thrown to the caller.
void set_creation_guard(std::function<void(const std::function<void()>& statement)> guard);

}  // namespace zarn::dialogs
