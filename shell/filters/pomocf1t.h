// pomocf1t: the F1 key of a browse (button "F1-VÝB."): the marking and sorting menu over the
// active column, and the browse put back on its record afterwards.
#pragma once

namespace zarn::filters {

void pomocf1t();

// Registers pomocf1t, teskquer, teskfilt, quer1, quer2, quer3, quer9 and strcomp by name (the
// module's konsol_maz keeps the empty default when it has none). Idempotent.
void register_filter_procedures();

}  // namespace zarn::filters
