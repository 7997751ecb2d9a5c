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

expr::Context& run_context();
expr::FunctionRegistry& run_functions();

// The run's work areas: the tables open by alias that the shell and every module application
// use, and that the run's expressions read fields of.
runtime::workarea::WorkAreas& work_areas();

// The number format of the run: the decimal point is "." unless the installation's version text
// is written with a comma ("2,60"); the thousands separator is the other mark.
void set_number_format(std::string_view version_text);

}  // namespace zarn::core
