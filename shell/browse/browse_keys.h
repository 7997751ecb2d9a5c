// The browse's keys and commands: the key map built from the descriptor (onkeylab), the
// commands run through the module (vyber) with the browse restored around them (navrat), the
// record movements, marking, inventory mode, printing, page switching and the master-record
// step of the module commands Y, Z, I and J.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/workarea/work_area.h"

namespace zarn::browse {

// bind true: the browse keys (or, without a browse or with dialog true, the dialog keys);
// false: unbound, Home and Esc cleared; nothing: unbound with Home and Esc confirming and
// cancelling in the dialog that is about to open.
void onkeylab(std::optional<bool> bind = std::nullopt, bool dialog = false);

// A browse command through the module's vyber; an empty letter does nothing.
void vyber(const std::string& letter);

// What vyber remembers of the browsed table and puts back afterwards.
struct Remembered {
  std::string alias;
  uint32_t recno = 0;  // 0: no current record
  std::string filter;
  std::string order;
};
Remembered remember();
void navrat(const Remembered& was);
// Whether the area's current record is one the browse shows: it passes the filter, and the
// condition of the current order's index (the only-marked view leaves unmarked records out of it).
bool in_view(runtime::workarea::WorkArea& area);

void ukonc();                // Esc, K, "KONIEC": close the browse form, or run presmer_esc
void ukoncst(bool confirm);  // Home (true) to the form's ok button, Esc (false) to its ne
void chodz();                // first record
void chodk();                // last record
void chodm1();               // one back, staying on the first
void chodp1();               // one forward, staying on the last
void invent();               // S: inventory mode on or off
// Ins and the mark column: flips the current record's mark under its record lock; Ins moves on
// to the next record after it (advance).
void oznac(bool advance = true);
void tlacdokl(bool labels);  // T: print dialog, or label printing
void zmen_pg(bool forward, bool inner);
void zmenyz(const std::string& master, const std::string& command, bool repaint, bool related);
// A toolbar's page or column button: typed into the browse's grid when it has the focus, else
// the record pointer moves (PgUp, PgDn: one record) and the module shows the record.
void grid_key(int qt_key);
// Refreshes the data controls of the active form (of the active page of its pgfr).
void inv_refr();

// The procedures of the browse by name: nastroj1, onkeylab, vyber, navrat, nastroj1.ukonc,
// ukoncst, chodz, chodk, chodm1, chodp1, nastroj1.invent, oznac, tlacdokl, zmen_pg, zmenyz,
// inv_refr. Idempotent.
void register_browse_procedures();

}  // namespace zarn::browse
