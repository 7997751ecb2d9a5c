// The module definition table ZARNMODS.PAR as the main window reads it: its records, the rules
// a table must keep, and which records become tiles for a user.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zarn::mainwin {

struct ModuleRecord {
  int cislo_modu = 0;      // -1 the header (help tile), 0 the exit tile, 1 to 42 a module
  std::string nazov_modu;  // trimmed, upper case
  int win_porad = 0;
  std::string popis_modu;  // status bar text
  std::string win_naz;     // tooltip, trimmed
  std::string win_oznac;   // caption of a text tile, trimmed
};

inline constexpr int kModules = 42;
inline constexpr const char* kExitTile = "KONIEC";

// A header record whose name ends in a number of 3000 or more, and exactly one exit record named
// KONIEC.
bool valid_modules(const std::vector<ModuleRecord>& records);

// The records of the tiles, in the order given (position order): the modules whose file exists
// and whose right in privilegia is "A", the exit tile, and the header when help is available.
std::vector<ModuleRecord> shown_tiles(const std::vector<ModuleRecord>& records, const std::string& privilegia,
                                      const std::function<bool(const std::string& name)>& app_exists,
                                      bool help_available);

// The caption of a picture tile: the hot-key mark and its letter and a blank ("\<D "), or "".
std::string hot_key_caption(const std::string& win_oznac);
// A caption with the hot-key mark "\<" as Qt writes it ("&").
std::string qt_hot_key(const std::string& caption);

}  // namespace zarn::mainwin
