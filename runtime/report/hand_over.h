// The values the print dialog hands to the layouts, as variables the layouts' expressions
// read: the header text, the page count, the header rows, the header and page-number flags,
// the two free lines with their flags and the layout's name. Callers set what they know; the
// rest gets the dialog's empty defaults, so that a layout naming them always runs.
#pragma once

#include <string>

#include "runtime/expr/variables.h"

namespace runtime::report {

void hand_over_defaults(zarn::expr::VariableRegistry& variables, const std::string& layout_name);

}  // namespace runtime::report
