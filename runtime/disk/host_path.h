// Operations on host paths (no drive letters here: those are translated before).
#pragma once

#include <cstdint>
#include <string>

namespace runtime::disk {

bool path_exists(const std::string& path);
bool is_directory(const std::string& path);
// Removes a file; false when it did not exist. Other failures throw.
bool remove_file(const std::string& path);
// Whether both paths name one existing file (through links or other spellings).
bool same_file(const std::string& a, const std::string& b);
// Renames a file, replacing the target.
void rename_file(const std::string& from, const std::string& to);
// Bytes available to this user on the file system holding path.
uint64_t free_space(const std::string& path);
// The path with its extension (from the last '.' after the last '/') replaced.
std::string replace_extension(const std::string& path, const std::string& extension);
// The path's extension including the dot, or "".
std::string extension_of(const std::string& path);

}  // namespace runtime::disk
