// Completing a deletion: the records marked as deleted in a table leave it for good, after a copy
// of each into a journal table when one is named.
#pragma once

#include <string>

namespace zarn::forms {

// On the selected table. A table open shared is closed and opened again exclusively for the pack;
// while another workstation has it open (108, 1705) the user is told, the marks stay and the
// table is opened again as it was. The journal copy comes first, and nothing is packed unless
// every marked record was copied. Returns whether the table was packed.
bool dokonc_maz(const std::string& journal);

// The number of records marked as deleted in the selected table.
int marked_count();

}  // namespace zarn::forms
