// The start procedure: from the run's environment to the hand-over to the main window.
#pragma once

#include <string>

#include "shell/core/installation_settings.h"
#include "shell/startup/sequence/start_location.h"

namespace zarn::startup {

// Leaves zarn(2) positive when the main window may be shown. The launch parameter line is the
// one the main procedure made; `where` is the place the program was started from.
void zarninit(const std::string& line, core::InstallationSettings settings, const StartLocation& where);

// The date of the running program's file as yyyymmdd, as the application window's caption shows it.
std::string program_date();

// Names the start calls above it: the login form and the main window.
inline constexpr std::string_view kLogin = "kont";
inline constexpr std::string_view kMainWindow = "zarnproc";

}  // namespace zarn::startup
