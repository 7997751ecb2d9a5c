// The launch parameters: up to six values joined with commas and split again into the seven
// fields of the launch parameter line.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "shell/core/value.h"

namespace zarn::startup {

inline constexpr int kLaunchFields = 7;
using LaunchFields = std::array<std::string, kLaunchFields>;

// Whether the main procedure may take these values: each a text or left out (.F.), and the first
// a text when any is given.
bool valid_parameters(std::span<const Value> params);

// Fields 1 to 5 end at the first five commas, field 6 at the sixth comma or the end, field 7 is
// what follows a sixth comma. Left-out parameters count as empty texts.
LaunchFields split_parameters(std::span<const Value> params);

// The fields stripped of leading and trailing blanks (field 7 as it is), joined by TAB.
std::string launch_line(const LaunchFields& fields);

// A launch field that names a file or a directory later: letters, digits, "_" and "-"; in the
// module field also one "." that has an extension after it.
bool safe_name_field(std::string_view field, bool module_field);

}  // namespace zarn::startup
