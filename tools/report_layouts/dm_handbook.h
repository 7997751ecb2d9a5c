// The demo module's handbook: one page per screen, printed by the report writer.
#pragma once

#include <string>

// Writes into `dir`: PRIRUCKA.FRX/.FRT (the page header with the header text and "Strana x z N",
// one chapter a page) and PRIRUCKA.DBF (the chapters in the order of their pages).
void dm_handbook(const std::string& dir);
