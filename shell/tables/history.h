// The history copy: the current record kept in a table of earlier states before it changes.
#pragma once

#include <string_view>

namespace zarn::tables {

// Copies the current record of the selected table (memo fields too) into the table old, open
// already or opened through the running module's opener, under a file lock. True at once with
// nepis; false when the table cannot be opened or locked. The caller's table is selected again.
bool zapamata(std::string_view old, bool nepis = false);

}  // namespace zarn::tables
