// tesklock: the lock every write to a shared table takes first. The whole table or one record
// is tried a fixed number of times with a short pause between tries; when that does not succeed
// the user is asked whether to stop waiting. The caller writes only after true and unlocks the
// table itself afterwards; this function never unlocks.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

namespace zarn::tables {

// The third argument: nothing (ask), a record number (lock that record, ask), or a logical
// (true: try twice and never ask; false: as nothing).
using LockRecord = std::variant<std::monostate, uint32_t, bool>;

// fr: true locks the whole table, false a record (the given one, else the current record of the
// alias). l_lockalias: the alias of the table, empty for the current work area. Error 13 when no
// work area has the alias. True when the lock is held, false when the user stopped waiting or
// the quick attempt failed.
bool tesklock(bool fr, std::string_view l_lockalias = {}, LockRecord nr = {});

// Tries per round: the asking mode and the quick one.
inline constexpr int kAskingTries = 20;
inline constexpr int kQuickTries = 2;

}  // namespace zarn::tables
