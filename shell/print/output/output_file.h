// The output file of the destinations "Do súboru" and "Do ASCII": a name without a drive
// ("C:") and without a leading "\" is placed in the user's workspace; the drive must be ready
// and the directory must exist or be made; an existing file is overwritten only when the user
// says so.
#pragma once

#include <optional>
#include <string>

namespace zarn::print {

// The name rule alone: the trimmed name, in `workspace` unless it has a drive or starts at a
// drive's root.
std::string output_file_name(const std::string& name, const std::string& workspace);

// The shell path to write, or nothing when nothing may be written (the helpers and the
// question have told the user why).
std::optional<std::string> output_file(const std::string& print_subor1);

}  // namespace zarn::print
