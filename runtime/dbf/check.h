// The integrity check of a table and its memo file: everything the engine relies on, read
// from disk and verified. Tests end with it after changing a table; dbftool check runs it.
#pragma once

#include <string>
#include <vector>

namespace runtime::dbf {

// Every problem found, each saying where ("record 12 field SUMA: ..."); empty when sound.
std::vector<std::string> check_table(const std::string& path);

}  // namespace runtime::dbf
