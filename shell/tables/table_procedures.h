// The system tables' procedures in the procedure registry, for the module applications, the
// error handler and command texts, which call them by name: zarn_ot_, dos_file, oprava15,
// uzhladaj, cestar, existsub, zapamata, danplati, roztahuj.
#pragma once

namespace zarn::tables {

// Registers them once per process; later calls do nothing.
void install_table_procedures();

}  // namespace zarn::tables
