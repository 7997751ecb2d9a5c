// The module state restore after an error ended a module: its working period back into the
// allowed range, its menu restored through its own hooks, so that it can go on from its main
// procedure.
#pragma once

namespace zarn::errors {

void kontrola();

}  // namespace zarn::errors
