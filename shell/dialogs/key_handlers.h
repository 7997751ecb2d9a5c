// The small handlers that forms bind to keys.
#pragma once

#include <functional>

namespace zarn::dialogs {

// The note that a key does nothing here, in the wait window, without waiting.
void nic();
// Ctrl+F12: the installation's own check program when there is one, else nic.
void kontr();
// Keys made inert anywhere show nic's note. Called once when the shell starts.
void install_key_handlers();

}  // namespace zarn::dialogs
