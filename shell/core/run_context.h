// The one expression context of the run: its settings, the publics and every variable set by
// name, the functions and the procedures registered by the shell and the module applications,
// the work areas, and the program's clock. Every expression and command text of the shell and of
// the module applications is evaluated with it.
#pragma once

#include <string_view>

#include "runtime/expr/context.h"
#include "runtime/expr/functions.h"
#include "runtime/workarea/work_areas.h"

namespace zarn::core {

// The context is the work areas' own: tables opened in them are what expressions read fields
// of, and their filters and index keys see the same variables, functions and settings.
expr::Context& run_context();
runtime::workarea::WorkAreas& work_areas();
expr::FunctionRegistry& run_functions();

// The number format of the run: the decimal point is "." unless the installation's version text
// is written with a comma ("2,60"); the thousands separator is the other mark.
void set_number_format(std::string_view version_text);

}  // namespace zarn::core
