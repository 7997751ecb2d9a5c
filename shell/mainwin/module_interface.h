// What the shell gives a module application and what it calls back by name. A module runs with
// the publics app_name (its code) and ret_name (its main procedure, named like its file) set,
// its registrations in force, and its main procedure as the frame that an error's end returns
// to; when it returns, or an end leaves it, its registrations are gone and the two publics are
// as before.
//
// The names a module may provide, all optional: its main procedure "zarn" + code; its table
// opener "zarn" + code + "ot" (an alias and a flag, the exist_f protocol of the shell's opener);
// its menu program "zob" + code + "mnu" with the procedure obnovmnu; the intro box code +
// "_uvbox"; the print hooks code + "_nanet", code + "_label"; the filter hook code + "_query".
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/core/value.h"

namespace zarn::mainwin {

// The names a module builds from its code.
std::string main_procedure(std::string_view code);   // "zarndm"
std::string opener_of(std::string_view code);        // "zarndmot"
std::string menu_program_of(std::string_view code);  // "zobdmmnu"

// Starts the module of `code` from the program directory pathik7 and runs it until it returns.
// A code that is no plain name or names no file is refused through the error handler as a
// missing module file. True when the main procedure returned by itself, false when an end
// returned to its frame or the module could not be started.
bool run_module(std::string_view code);

// The add-on programs of the installation, each run through its registered procedure of the
// same name when its file is in the program directory.
inline constexpr std::string_view kAddons[] = {"ar_02600", "ge_inst9", "ge_u260", "gexxuziv",
                                               "ge_ctf12"};

bool addon_present(std::string_view name);
// The add-on's procedure called with `args`; nothing when the add-on is not there.
std::optional<Value> run_addon(std::string_view name, std::span<const Value> args = {});

// Registers each add-on's name as a shell procedure that runs it when present and gives .F.
// when not; Ctrl+F12 (ge_ctf12) without its program shows the note of an inert key.
void install_module_interface();

}  // namespace zarn::mainwin
