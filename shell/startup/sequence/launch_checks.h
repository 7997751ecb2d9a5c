// The launch checks of the start: the drive of the sixth field, the number and the form of the
// fields, the installation's root and directories on the drive, and the directory the program
// was started from. Each failure shows its box with a stop icon and sets zarn(2) to -1.
#pragma once

#include "shell/core/installation_settings.h"
#include "shell/startup/sequence/start_location.h"

namespace zarn::startup {

// Runs after zarnpubl. On success the root is resolved (teskdir, zarn(10), zarn(21)) and the
// current directory is root + "\PROGHLAV" on the installation's drive. False after a failure,
// also for a hosted installation whose root cannot be found (no message then).
bool launch_checks(Installation& inst, const StartLocation& where);

}  // namespace zarn::startup
