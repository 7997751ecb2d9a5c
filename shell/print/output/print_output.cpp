#include "shell/print/output/print_output.h"

#include "runtime/report/printer_catalogue.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/print/output/output_state.h"
#include "shell/print/output/record_scope.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::print {

void tlaczac(int kamtlac, LayoutKind kind, const DialogHooks& hooks) {
  if (kamtlac == kTlacModify || kamtlac == kTlacNew) {
    modrep(kamtlac == kTlacNew, kind, hooks);
    return;
  }
  if (kamtlac < kTlacPrinter || kamtlac > kTlacAscii) return;
  Session& s = publics();
  ScopedRecords scope;
  if (kind == LayoutKind::kReport && logical(s.vars, "net").value_or(false)) {
    std::string app = lower(trim(text(s.vars, "app_name").value_or("")));
    core::procedures().call(app + "_nanet", {Value::character(s.disk().full_path(chosen_layout()))});
    return;
  }
  tlac_vlastna(kamtlac, kind, hooks);
}

void register_output_procedures() {
  // After the error handler found that the printers have changed: the default is used.
  core::procedures().add("tlac_predvolena", [] { runtime::report::select_default_printer(); });
}

}  // namespace zarn::print
