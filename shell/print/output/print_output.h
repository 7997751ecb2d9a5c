// The print output behind the print dialog and the label dialog: the record scope over the
// browse's table, the run of the chosen layout to the printer, the preview, a printer file or
// plain text, and the user's own layouts copied and opened in the designer.
//
// Everything travels in private variables of the running dialog (tlac or tlac_lb), which the
// dialog declares (kDialogPrivates, kHandedValues) and fills before it calls tlaczac:
//
//   meno_obrazu     C  the chosen layout's file name with its extension ("DMPOL01.FRX")
//   meno_adr        C  the report directory, a shell path ending in "\"
//   ako_tl          N  the record scope 1-4
//   int_od, int_do     the interval values, of the type of the browse's interval expression
//   str_od, str_do  N  the page range (reports only; the labels have none)
//   print_subor1    C  the output file of destinations 3 and 4
//   tl_panel        L  the printer panel ("Panel tlačiarne")
//   mod_rep, mod_txt C the own layout's name (without extension) and its description
//   net, vypnet     L  hand over to app_name + "_nanet" / print into a PDF printer driver
//   subort          C  the output type's base name
//   fro_mode        L  the layouts are listed in a table (".fro" / ".lbo" marker)
//   frq_mode        L  that list is the combined query (".frq" / ".lbq" marker)
//   als             C  the browse's alias in lower case, "" when the browse names no table
//   als_rec, als_flt, als_ord   its record number, filter and order at the dialog's start
//   citlaczahl, citlaccislostr, print_1, print_2, print_1_x, print_2_x   header and free lines
//
// In ".fro" mode the layout list (alias tlac_zoz, labels tlac_lbl) stands on the chosen entry.
// The printer is the run time's current printer (runtime/report/printer_catalogue.h).
#pragma once

#include <functional>
#include <string_view>

class QWidget;

namespace zarn::print {

enum class LayoutKind { kReport, kLabel };

// Destinations of tlaczac.
enum Kamtlac : int {
  kTlacPrinter = 1,  // "T L A Č"
  kTlacPreview = 2,  // "PREVIEW" / "PREWIEV"
  kTlacFile = 3,     // "Do súboru"
  kTlacAscii = 4,    // "Do ASCII"
  kTlacModify = 5,   // "Mod.reportu" / "Mod.labelu"
  kTlacNew = 6,      // "Nový report" / "Nový label"
};

// The dialog's private variables that the output reads (above).
inline constexpr std::string_view kDialogPrivates[] = {
    "meno_obrazu", "meno_adr", "ako_tl",  "int_od",   "int_do",   "str_od",  "str_do",
    "print_subor1", "tl_panel", "mod_rep", "mod_txt", "net",      "vypnet",  "subort",
    "fro_mode",    "frq_mode", "als",     "als_rec",  "als_flt",  "als_ord"};
// The further values handed to the layouts while they run (meno_obrazu is one of them too);
// the output sets zahlavie, pocet_stran and velk_zahl_r itself before each run.
inline constexpr std::string_view kHandedValues[] = {"zahlavie", "pocet_stran", "velk_zahl_r",
                                                     "citlaczahl", "citlaccislostr"};

// What the output needs of the dialog's window.
struct DialogHooks {
  QWidget* dialog = nullptr;           // parent of the printer panel; disabled while the designer edits
  std::function<void()> refresh_list;  // after an own layout was made or edited
};

// Sets the record scope and sends the chosen layout to the destination (1-6). The browse's
// filter, order and record are put back afterwards. Run-time errors go to the error handler.
void tlaczac(int kamtlac, LayoutKind kind, const DialogHooks& hooks = {});
// Destinations 1-4 of the chosen layout; false when nothing was output (missing pair, the
// hook cancelled, the file was refused, the printer failed).
bool tlac_vlastna(int kamtlac, LayoutKind kind, const DialogHooks& hooks = {});
// The own layout: novy true copies the chosen one first; then the designer edits it.
void modrep(bool novy, LayoutKind kind, const DialogHooks& hooks = {});

// The procedures of this library by name: "tlac_predvolena" (the default printer becomes the
// current one). Called once at start. The hook "vytlacene" is the module's, called in its
// procedure file (proc_vytlac, or app_name + "_label"); a module without one gets the empty
// default of an unregistered name.
void register_output_procedures();

}  // namespace zarn::print
