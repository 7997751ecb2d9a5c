// A session without a login, as the maintenance program and the tests run the opener: the
// publics of an installation, its drives, and a company and work to build the company paths for.
#pragma once

#include <string_view>

#include "runtime/disk/drive_map.h"
#include "shell/core/session.h"

namespace zarn::tables {

// Creates the publics for the installation on the drives (started from start_drive, "C:"), the
// installation paths, and registers the functions of the user table's index keys.
void start_maintenance_session(const Installation& inst, runtime::disk::DriveMap drives,
                               std::string_view start_drive = "C:");
// The company paths and firmwork for a company and work, as the login leaves them.
void enter_company(std::string_view company, std::string_view work);

// csx, zahes and odhes in the run's functions, reading the code pages of the open user table
// and of its template. Registered once per process.
void register_table_functions();

}  // namespace zarn::tables
