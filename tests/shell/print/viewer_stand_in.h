// A viewer stand-in for the tests of the viewer start: a script that writes the arguments it was
// started with, one per line, to the file named by an environment variable.
#pragma once

#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kStandInArgsVariable = "ZARN_TEST_VIEWER_ARGS";

// Writes the script at a host path (its directories made) and gives the path.
std::string write_viewer_stand_in(const std::string& host_path);
// The arguments, once the stand-in has run; nothing when it did not run within wait_ms.
std::optional<std::vector<std::string>> stand_in_arguments(const std::string& args_file, int wait_ms = 5000);
