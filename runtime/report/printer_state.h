// The print system's own view of a printer before a job goes to it, as the run time's printer
// errors: not installed (any more) 1957, refusing jobs 1956, stopped 125. The pseudo-printer
// "PDF" is always ready.
#pragma once

#include <string>

namespace runtime::report {

void check_printer_ready(const std::string& printer);

}  // namespace runtime::report
