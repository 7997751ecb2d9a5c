#include "shell/util/directories.h"

#include "runtime/error/runtime_error.h"

namespace zarn {

namespace {

constexpr std::string_view kErrorFlag = "m_chyba";

bool error_flag(const Variables& vars) {
  const expr::Variable* v = vars.find(kErrorFlag);
  return v && !v->is_array && v->value.type == expr::Type::kLogical && v->value.logical;
}

// A removal; a failure is recorded in m_chyba instead of ending the caller.
void remove(runtime::disk::Disk& disk, Variables& vars, const std::string& path, bool directory) {
  try {
    directory ? disk.remove_directory(path) : disk.remove_file(path);
  } catch (const runtime::RuntimeError&) {
    vars.set(kErrorFlag, Value::boolean(true));
  }
}

void delete_ordinary_files(runtime::disk::Disk& disk, Variables& vars, const std::string& dir) {
  for (const auto& e : disk.list(dir)) {
    if (!e.directory && !e.hidden && !e.system && !e.read_only) remove(disk, vars, dir + e.name, false);
  }
}

}  // namespace

bool maz_dir(runtime::disk::Disk& disk, Variables& vars, const std::string& dir, bool no_descent) {
  delete_ordinary_files(disk, vars, dir);
  vars.set(kErrorFlag, Value::boolean(false));
  for (;;) {
    const auto entries = disk.list(dir);
    if (entries.empty()) return true;
    const auto& e = entries.front();
    if (e.read_only || e.system || no_descent) return false;
    const std::string path = dir + e.name;
    if (e.directory) {
      // A subdirectory that cannot be emptied ends it here; listing again would find it forever.
      if (!maz_dir(disk, vars, path + "\\", false)) return false;
      if (disk.exists(path)) remove(disk, vars, path, true);
    } else {
      remove(disk, vars, path, false);
      if (disk.exists(path) && !error_flag(vars)) return false;
    }
    if (error_flag(vars)) return false;
  }
}

}  // namespace zarn
