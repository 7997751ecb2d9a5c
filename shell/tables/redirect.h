// Where a company table lives: the company's directories, unless the company's redirection
// table CESTY.DBF (in the auxiliary directory, with CESTY.IDX on nazovalik in the index
// directory) sends the table to another company's directory.
#pragma once

#include <string>
#include <string_view>

namespace zarn::tables {

struct TablePaths {
  std::string pt;   // directory of the table
  std::string pt2;  // directory of its index files
};

// The paths for the redirect key naz_al. Without idla the table is a company table (pathik1,
// pathik2); with idla it belongs to path slot patx. A redirect target outside the mapped
// drives, or no path at all, is refused with error 202. An unreadable CESTY.DBF, or a missing
// CESTY.IDX that cannot be built for lack of a lock, leaves the default paths.
TablePaths cestar(std::string_view naz_al, bool idla = false, int patx = 1);

// The slots whose tables belong to the company (their index files in pathik2).
bool is_company_slot(int slot);

}  // namespace zarn::tables
