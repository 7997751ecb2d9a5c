#include "shell/print/output/print_output.h"

#include "runtime/report/printer_catalogue.h"
#include "shell/core/procedures.h"

namespace zarn::print {

void tlaczac(int, LayoutKind, const DialogHooks&) {}

bool tlac_vlastna(int, LayoutKind, const DialogHooks&) { return false; }

void modrep(bool, LayoutKind, const DialogHooks&) {}

void register_output_procedures() {
  core::Procedures& procs = core::procedures();
  procs.add("tlac_predvolena", [] { runtime::report::select_default_printer(); });
  // The dialog's own stub; a module's procedure file (proc_vytlac) brings the real one.
  procs.add("vytlacene", [] {});
}

}  // namespace zarn::print
