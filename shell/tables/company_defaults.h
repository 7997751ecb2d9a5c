// Defaults of the company data that its upgrade fills in.
#pragma once

#include <string>

namespace zarn::tables {

// The default of pof131: "N" when the payroll table ZAMW_UVZ (company data, redirect key
// "zamw_tajne") holds main employment records (hlavny) and none of its records has odprac
// beginning with "A", nor odmimp beginning with "A" on a main employment record; else "A".
// The opener's variables are left as they were; notv: the company's own paths are the
// reference, not a redirection.
std::string danplati(bool notv = false);

}  // namespace zarn::tables
