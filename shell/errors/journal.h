// The company's error journal XJOURNAL.DBF in the journal directory pathik8: one record per
// error entering the handler and per reported error, with the chain of calling programs. Writing
// it never reaches the error handler: an entry that cannot be written is simply not written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/dbf/table.h"

namespace zarn::errors {

inline constexpr std::string_view kJournalAlias = "XJOURNAL";
inline constexpr std::string_view kJournalFile = "XJOURNAL.DBF";

// The journal's fields, in the order of its records.
std::vector<runtime::dbf::FieldSpec> journal_structure();

bool journal_open();

// Appends an entry with place miesto, note pozn and the error flag. Creates XJOURNAL.DBF when
// missing and opens it (shared on a network installation) when it is not open, then appends
// under a file lock and unlocks; the journal stays open and the caller's work area is selected
// again. False when nothing was written: no journal directory yet, a journal that cannot be
// opened, or a lock the user stopped waiting for.
bool journalx(std::string_view miesto, std::string_view pozn, bool chyba);
// A place given as a number is written as 6 characters.
bool journalx(double miesto, std::string_view pozn, bool chyba);

// The call chain line of error `number`: the number, the depth of the handler in the program
// stack as 5 characters, ": ", the programs from the caller of the failing one down to the main
// program joined by "/", cut to 80 characters. `skip` levels below the innermost are left out.
std::string call_chain_line(int number, int skip = 1);
// Writes the call chain line of error `number` as an "err_out" entry.
bool xjr(int number, int skip = 1);

}  // namespace zarn::errors
