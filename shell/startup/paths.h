// The directory paths of a session: every path upper case with a trailing
// backslash, each slot on its own drive by the DSKY: setting.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "shell/startup/zarnpubl.h"

namespace zarn {

// The subdirectory word of each path slot (also used by path redirection).
std::string_view path_word(int slot);
bool is_installation_slot(int slot);

// starty: per slot, the drive given by the DSKY: letter at position slot+1
// ("*", a missing position or anything but a letter: the start drive) +
// teskdir + "\".
std::array<std::string, 25> build_starty(std::string_view dsky, std::string_view start_drive,
                                         std::string_view teskdir);

// The installation slots (0, 6, 7, 10, 13, 18, 19, 23, 24) and pathikico.
void build_installation_paths(Session& s);
// After login: the company slots, under the company's directory.
void build_company_paths(Session& s, std::string_view company, std::string_view work);

}  // namespace zarn
