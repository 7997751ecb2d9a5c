// Files beside the tables: pictures found by name, and plain files created or emptied.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/disk/host_file.h"

namespace zarn::tables {

// The shell path of the picture sb in ptx (the program directory when empty), or "". A name
// with an extension is that file or nothing; otherwise the first of "c" + name (hosted
// installations only) and name, each as ".jpg" then ".bmp".
std::string existsub(std::string_view sb, std::string_view ptx = {});

// What vytvorfl opened: the file and its shell path (which the numbering mode may change).
struct PlainFile {
  std::string path;
  runtime::disk::File file;
};

// Mode: vzdymx as given (a number), 0 for true, -2 for anything else. A missing file is
// created. An existing one: mode 1 deletes and creates it; 0 and -2 empty it; any other mode
// creates the first free name base + "_" + n + extension (n from 1 to 9999). Nothing when the
// file cannot be made.
std::optional<PlainFile> vytvorfl(const std::string& sbx, int mode);

}  // namespace zarn::tables
