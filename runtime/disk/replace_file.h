// Writing a file so that its name never shows a half-written file: the new content goes to a
// temporary file beside it, which is synced and then renamed over the old name, and the
// directory is synced, so after a crash the name holds the old content or the new one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/disk/host_file.h"

namespace runtime::disk {

struct TemporaryFile {
  std::string path;
  File file;
};

// A new empty file beside `path` with a name no other file has ("<path>.~<pid>-<n>.tmp"),
// created exclusively, so two processes (or threads) never get one name.
TemporaryFile create_temporary_beside(const std::string& path);
// The temporary files made beside `path` that are still there (left by a process that ended
// before it renamed or removed them).
std::vector<std::string> temporaries_beside(const std::string& path);

// Writes `path` anew through `write`, which fills the temporary file. The old file is claimed
// exclusively (exclusive_claim.h) before the rename. When `write`, the sync or the claim fails,
// the old file is left as it was, the temporary file is removed and the error is rethrown.
void replace_file(const std::string& path, const std::function<void(File&)>& write);

// Copies a file: `to` is replaced as by replace_file, so a reader sees the old or the new copy.
void copy_file(const std::string& from, const std::string& to);

// Makes the directory entries of `path`'s directory (a rename, a new file) durable.
void sync_directory_of(const std::string& path);

}  // namespace runtime::disk
