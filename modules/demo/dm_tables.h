// The demo module's tables, by the aliases its work areas open them under.
#pragma once

namespace zarn::demo {

inline constexpr const char* kBook = "DMKNIHA";     // the book of entries, DMKNIHA.DBF
inline constexpr const char* kItems = "DMPOLOZ";    // the items, DMPOLOZ.DBF
inline constexpr const char* kJournal = "DMZMAZ";   // the deleted items' journal, DMZMAZ.DBF

}  // namespace zarn::demo
