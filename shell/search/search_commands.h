// The browse's search and statistics commands, registered by name for the browse keys and the
// toolbar: pomocf5t (F5, H), pomocnt (N), statf6 (F6), statf7 (F7), and rovnake.
#pragma once

#include <string>

#include "runtime/expr/value.h"
#include "shell/search/record_match.h"

namespace zarn::search {

void pomocf5t();  // search by the active column
void pomocnt();   // search by the browse's go-to column (descriptor row 6)
// The search dialog "Hľadanie záznamu" for column i of the current browse.
void search_dialog(int column);

void statf6();  // "Štatistika súboru"
void statf7();  // "Posledná zmena": kodik, datik, casik of the current record

// The current record of the selected area against the search variables stt, stj and stk of a
// running search; false at the end of the file.
bool rovnake();

// The search column i of the current browse (robflt1, robflt2, robflt4).
SearchColumn browse_column(int column);

// Registers the commands above under their names. Idempotent.
void register_search_procedures();

}  // namespace zarn::search
