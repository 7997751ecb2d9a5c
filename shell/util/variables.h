// Variables that procedures create, test and release by name (the flags a
// caller sets for the next call, the layout metrics a module defines). The
// shell's registry is the expression language's, so that the same names are
// the memory variables expressions read. A name that was never set, or was
// released, is undefined - a state of its own, distinct from false, zero and
// the empty text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/core/value.h"

namespace zarn {

// Typed reads of a plain variable: nothing when undefined, an array, or of another type.
std::optional<bool> logical(const Variables& vars, std::string_view name);
std::optional<double> number(const Variables& vars, std::string_view name);
std::optional<std::string> text(const Variables& vars, std::string_view name);

}  // namespace zarn
