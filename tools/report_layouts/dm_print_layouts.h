// The layouts of the demo module's print types over its items DMPOLOZ, with the marker files
// of the types whose layouts are listed in a table.
#pragma once

#include <string>

// Writes into `dir`: DMPOL01..04.FRX (the list type, its variants and a layout valid until
// 2020), DMSUMA01.FRX (the type without a list), DMPEVN01.FRX (the fixed type), DMLBL01.LBX (the
// label type), and the markers DMPOL.FRO and DMLBL.LBO.
void dm_print_layouts(const std::string& dir);
