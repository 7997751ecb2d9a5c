// Saved-variables files: memory variables written to and read from a file by name, in the
// memory-variable file layout (.mem) of the xBase family, so that files written by the old
// run time are read and files written here are read by it.
//
//   save_variables(path, vars, names_like("PRINT_*"));
//   restore_variables(path, vars, [](std::string_view name, Type t) { return ...; });
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/expr/value.h"
#include "runtime/expr/variables.h"

namespace zarn::expr {

// Which names a save takes.
using NameFilter = std::function<bool(std::string_view name)>;
// Names matching the skeleton ("?" one character, "*" any run), without regard to case; and
// the names that do not match it.
NameFilter names_like(std::string_view skeleton);
NameFilter names_except(std::string_view skeleton);

struct SaveResult {
  size_t saved = 0;
  // Variables the layout cannot hold, left out: arrays, date-times, nulls, names longer than
  // 10 characters, texts longer than 65534 bytes.
  std::vector<std::string> skipped;
};

// Writes the selected variables (every one without a filter), in name order. The file is
// replaced as a whole: a failed save leaves the old file as it was.
SaveResult save_variables(const std::string& path, const VariableRegistry& vars, const NameFilter& which = {});

// Which stored variables a restore takes, by name (upper case) and type (C, N, L or D).
using RestoreFilter = std::function<bool(std::string_view name, Type type)>;

enum class RestoreMode {
  kAdditive,       // the restored variables are added; others stay
  kReleaseOthers,  // every variable is released first, as a restore without ADDITIVE does
};

// Reads the file and sets the accepted variables; returns how many were set. The whole file is
// read and checked before anything changes: a damaged or cut-short file throws 1104 naming
// the offset, a missing one 1, and the registry is left as it was.
size_t restore_variables(const std::string& path, VariableRegistry& vars, const RestoreFilter& accept = {},
                         RestoreMode mode = RestoreMode::kAdditive);

}  // namespace zarn::expr
