// Where the command file lives: the scopes 3 (the user's workspace), 2 (the company's auxiliary
// directory), 1 (the system directory) and 4 (the workspace, copied to the same workspace of
// every other company). The first existing file in the order 3, 2, 1 is the one in force.
#pragma once

#include <string>

namespace zarn::print {

// The directory of a scope, ending in "\".
std::string scope_directory(int scope);
// The shell path of the command file in force: the variable `acro` when a caller defined one,
// otherwise the first existing file of the scope order; "" when there is none.
std::string find_command_file();
// The base directory of the system: the directory above the program directory pathik7.
std::string base_directory();
// Whether a program lies inside a directory, compared by path components without regard to
// case ("C:\ZARN2\X.EXE" is not inside "C:\ZARN\"). Both are host paths or both shell paths.
bool inside_directory(const std::string& path, const std::string& directory);

}  // namespace zarn::print
