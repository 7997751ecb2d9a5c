// Module applications: shared libraries "zarn" + code + ".app" in the program directory, loaded
// into this process so that they share its one state (the publics, the work areas, the
// procedures, the key map). A library is loaded once and never unloaded: procedures, slots and
// callbacks of the running program may point into it long after the module returned.
//
// A module exports one registration entry, `zarn_module_register`, which the shell calls each
// time the module starts, with the scope that holds the module's procedures until it returns:
//
//   extern "C" void zarn_module_register(zarn::core::ModuleProcedures& procs) {
//     procs.add("zarnuc", [] { ... });   // the main procedure, named like the file
//   }
#pragma once

#include <string>
#include <string_view>

#include "runtime/disk/disk.h"
#include "shell/core/procedures.h"

namespace zarn::mainwin {

using ModuleEntry = void (*)(core::ModuleProcedures&);
inline constexpr const char* kModuleEntryName = "zarn_module_register";

struct ModuleLibrary {
  std::string code;       // as asked for, upper case
  std::string host_path;  // the file loaded
  ModuleEntry entry = nullptr;
};

// "zarn" + code + ".app", the module's file name.
std::string module_file_name(std::string_view code);

// Loads the module of `code` from the program directory `program_dir` (a shell path, pathik7),
// looked up without regard to letter case; a second call gives the library loaded first.
// The code is a plain name (letters and digits), since loading a library runs its code and
// nothing outside the program directory may be run: anything else, and a missing file, is
// error 1 naming the file. A library that does not load is error 1753, one without the entry
// 1754.
const ModuleLibrary& load_module(const runtime::disk::Disk& disk, const std::string& program_dir,
                                 std::string_view code);

// An add-on program of the installation: the library `name` + ".app" in the program directory,
// loaded as a module is, with the same registration entry. `name` is a plain file name (letters,
// digits, "_"). Nothing when the file is not there; a library that does not load or lacks the
// entry is error 1753 or 1754.
const ModuleLibrary* load_addon(const runtime::disk::Disk& disk, const std::string& program_dir,
                                std::string_view name);

}  // namespace zarn::mainwin
