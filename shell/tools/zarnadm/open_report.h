// How zarnadm names what the opener did.
#pragma once

#include <string>

#include "shell/tables/opener.h"

namespace zarnadm {

// created, opened, upgraded, missing, or "failed N".
std::string outcome_text(const zarn::tables::OpenResult& r);
// The host path of a shell path, or the shell path itself when it has none.
std::string host_of(const std::string& shell_path);

}  // namespace zarnadm
