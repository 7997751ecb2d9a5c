// Starting the viewer that a command file names. A program is always started with an argument
// vector and never through a command interpreter, so that no path or page text can turn into
// a command; a program that is no executable file fails to start instead of being interpreted.
#pragma once

#include <string>
#include <vector>

namespace zarn::print {

// The host file of a command file's program: a shell path (with a drive letter) through the
// disk, a host path as it stands, a bare name in the host program directory (where zarn and
// zarnpdf sit, outside every mapped drive). "" when a shell path lies on no mapped drive.
std::string viewer_host_path(const std::string& program);
// The host program directory: the directory of the running program, unless a program of
// another layout (a test) set one.
std::string host_program_directory();
void set_host_program_directory(const std::string& dir);

// Starts the program without waiting for it; a start that fails is run-time error 1 naming it.
void start_viewer(const std::string& host_program, const std::vector<std::string>& args);

}  // namespace zarn::print

namespace zarn::print {

// Whether the program a command file names is an existing file.
bool program_exists(const std::string& program);
// Whether it lies inside the system's base directory, where no viewer may be.
bool program_in_base_directory(const std::string& program);

}  // namespace zarn::print
