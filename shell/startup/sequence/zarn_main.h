// The main procedure `zarn` and the program around it.
#pragma once

#include <functional>
#include <span>

#include "shell/core/value.h"

namespace zarn::startup {

// Exit statuses of the program.
inline constexpr int kEndedNormally = 0;   // the exit tile, SIGTERM or SIGHUP
inline constexpr int kStartEnded = 1;      // a failed check, a refused or cancelled login
inline constexpr int kHandlerEnded = 2;    // the error handler ended the program

// zarn(parm, dulmol, fy, retaz, retaz2, xx): the launch parameters as values, each a text or
// left out (.F.). Runs the start, the main window and the end; returns the exit status.
int zarn(std::span<const Value> params);

// The start's procedures by name, for the main window and the module applications: app_euro,
// upozarch, wo_obsad, chybaadr, zarnkon. Once per process.
void install_start_procedures();

// The program: the command-line arguments are the launch parameters. `install_above` registers
// the procedures of the layers above the start (the main window, the module interface).
int run_program(int argc, char** argv, const std::function<void()>& install_above = {});

}  // namespace zarn::startup
