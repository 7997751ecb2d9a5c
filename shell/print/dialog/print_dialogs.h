// The print dialog tlac(net, vypnet, cnet) and the label dialog tlac_lb, as the browse's print
// command and the module applications call them by name.
#pragma once

#include "shell/print/dialog/print_run.h"

namespace zarn::print {

// With no arguments ordinary printing; with all three, the hand-over and PDF-driver modes.
void tlac(const PrintArgs& args = {});
void tlac_lb();

// "tlac" and "tlac_lb" by name. Idempotent.
void register_print_dialogs();

}  // namespace zarn::print
