// The printer of one call of the print or label dialog: from the system's default, the
// remembered printer of the memory file, and (printing into a PDF printer driver) the printers
// that qualify as the driver. Only the run time's current printer changes, never the system's.
#pragma once

#include <string>

#include "shell/print/dialog/print_kind.h"

namespace zarn::print {

struct PdfRequest {
  bool vypnet = false;  // print into a PDF printer driver
  int cnet = 0;         // which driver, by its name part
};

struct PrinterChoice {
  std::string start;   // the default at the start: given back when the dialog closes in PDF mode
  std::string chosen;  // now the current printer
  bool several_pdf = false;
  bool stop = false;  // the user declined a redirected PDF printer: no printing
};

// memory_file: the dialog's memory file (a shell path), restored here when it exists.
PrinterChoice choose_printer(const PrintKind& kind, const PdfRequest& pdf,
                             const std::string& memory_file);

// Asks, for the chosen printer with net and vypnet, whether a printer that does not qualify as
// the driver is to be used anyway; true: use it.
bool accept_non_driver(const std::string& printer, int cnet);

}  // namespace zarn::print
