// The main window's procedures: zarnproc builds and runs the window; a tile click starts its
// module; spustapp starts an application file by name; navrat and zmencom bring the window back
// and lay it out again; zmenfir and zmenwor start the company and work modules; kon reports a
// broken module definition table.
#pragma once

#include <string>

namespace zarn::mainwin {

void zarnproc();
// lamdl: a module name or a file name with extension; modp: a main window to hide and restore.
void spustapp(const std::string& lamdl, bool modp);
void navrat(bool colours);
void kon();
// The refusal, as cltx: "" started, "X" not available, "E" no rights column.
std::string zmenfir(const std::string& lafir, bool cit);
std::string zmenwor(bool cit);

// The main window's caption: "HLAVNÉ MENU  \  systémový dátum: " and today in the long form.
std::string menu_caption();

// Registers "zarnproc" (and the procedures by name above) for the start to call.
void install_main_window();

}  // namespace zarn::mainwin
