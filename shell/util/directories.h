// Emptying a directory, as installation, archiving and upgrades need it.
#pragma once

#include <string>

#include "runtime/disk/disk.h"
#include "shell/util/variables.h"

namespace zarn {

// Deletes every ordinary file of the directory (a path ending with "\"), then what remains:
// subdirectories (emptied and removed, unless no_descent) and hidden files. A read-only or
// system entry stops it. A removal that fails sets the public flag m_chyba (as the error handler
// does) and stops. Returns whether the directory holds nothing at the end.
bool maz_dir(runtime::disk::Disk& disk, Variables& vars, const std::string& dir, bool no_descent);

}  // namespace zarn
