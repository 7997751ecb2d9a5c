// The setting for every company: the command file written in the user's workspace is copied to
// the workspace of the same name in each other company where the user table lists this user's
// workspace.
#pragma once

#include <string>

namespace zarn::print {

// False when the user table cannot be opened. A copy that fails leaves the copies made before.
bool copy_to_other_companies(const std::string& command_file);

}  // namespace zarn::print
