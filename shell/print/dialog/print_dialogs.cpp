#include "shell/print/dialog/print_dialogs.h"

#include <cmath>
#include <span>

#include "shell/core/procedures.h"

namespace zarn::print {

void tlac(const PrintArgs& args) { PrintRun(kReportPrint, args).run(); }

void tlac_lb() { PrintRun(kLabelPrint, {}).run(); }

void register_print_dialogs() {
  core::Procedures& procs = core::procedures();
  if (procs.registered(kReportPrint.procedure)) return;
  procs.add(kReportPrint.procedure, [](std::span<const Value> a) {
    PrintArgs args;
    if (a.size() == 3) {
      args = {.given = true,
              .net = a[0].type == expr::Type::kLogical && a[0].logical,
              .vypnet = a[1].type == expr::Type::kLogical && a[1].logical,
              .cnet = a[2].type == expr::Type::kNumeric ? static_cast<int>(std::lround(a[2].number))
                                                        : 0};
    }
    tlac(args);
  });
  procs.add(kLabelPrint.procedure, [] { tlac_lb(); });
}

}  // namespace zarn::print
