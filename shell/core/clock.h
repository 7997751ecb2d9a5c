// The program's one clock: the local date and time now, for the expressions (DATE(), TIME()),
// the key handlers, the journals and the audit fields. Tests set a clock of their own.
#pragma once

#include <cstdint>
#include <functional>

namespace zarn::core {

// Milliseconds since the start of Julian day 0, local time.
int64_t now_ms();
// Today as a Julian day number.
int64_t today();
// An empty function puts the system's clock back.
void set_clock(std::function<int64_t()> now_ms);

}  // namespace zarn::core
