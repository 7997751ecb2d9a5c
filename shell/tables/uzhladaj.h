// The search for users, companies and works in the user table, by code, company, company and
// work, or name.
#pragma once

#include <string>
#include <string_view>

namespace zarn::tables {

// Modes: 1 code (_kodw), 2 company (_firmaw), 3 company + work (_workw), 4 shelved company
// (_firma_x), 5 shelved company + work (_work_x), 6 name (_meno). Positive modes take plain
// keys, negative ones keys in their stored (scrambled) form. Leaves the table of alias on the
// record found and gives whether one was found; the order and the selected area stay as they
// were.
bool uzhladaj(std::string_view alias, int mode, std::string_view key1, std::string_view key2 = {});

}  // namespace zarn::tables
