#include "runtime/report/printer_state.h"

#include <cups/cups.h>

#include <cstring>

#include "runtime/error/runtime_error.h"
#include "runtime/report/printer_catalogue.h"

namespace runtime::report {

namespace {

// The IPP printer-state value of a stopped printer (RFC 8011, 5.4.11: idle 3, processing 4,
// stopped 5).
constexpr int kIppStopped = 5;

struct Destination {
  cups_dest_t* dest = nullptr;
  ~Destination() {
    if (dest) cupsFreeDests(1, dest);
  }
  const char* option(const char* name) const { return cupsGetOption(name, dest->num_options, dest->options); }
};

}  // namespace

void check_printer_ready(const std::string& printer) {
  if (is_pdf_printer(printer)) return;
  Destination d;
  d.dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
  if (d.dest == nullptr) throw RuntimeError(error::kPrintersChanged, "no printer " + printer, printer);
  if (const char* accepting = d.option("printer-is-accepting-jobs"); accepting && std::strcmp(accepting, "false") == 0)
    throw RuntimeError(error::kPrinterAccessDenied, "the printer refuses jobs", printer);
  if (const char* state = d.option("printer-state"); state && std::atoi(state) == kIppStopped)
    throw RuntimeError(error::kPrinterNotReady, "the printer is stopped", printer);
}

}  // namespace runtime::report
