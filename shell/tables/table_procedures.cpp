#include "shell/tables/table_procedures.h"

#include "shell/core/procedures.h"
#include "shell/tables/company_defaults.h"
#include "shell/tables/files.h"
#include "shell/tables/header_repair_dialog.h"
#include "shell/tables/history.h"
#include "shell/tables/opener.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/redirect.h"
#include "shell/tables/uzhladaj.h"

namespace zarn::tables {

namespace {

using Args = std::span<const Value>;

std::string text_arg(Args a, size_t i) {
  return i < a.size() && a[i].type == expr::Type::kCharacter ? a[i].text : std::string();
}
bool logical_arg(Args a, size_t i) { return i < a.size() && a[i].type == expr::Type::kLogical && a[i].logical; }
int number_arg(Args a, size_t i, int fallback) {
  return i < a.size() && a[i].type == expr::Type::kNumeric ? static_cast<int>(a[i].number) : fallback;
}

}  // namespace

void install_table_procedures() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  auto& procs = core::procedures();
  procs.add("zarn_ot_", [](Args a) {
    zarn_ot_(text_arg(a, 0), logical_arg(a, 1), logical_arg(a, 2), text_arg(a, 3));
  });
  procs.add("dos_file", [](Args a) {
    if (a.empty()) {
      dos_file(var_text("pt"), var_text("zarnnaz"), var_text("al_ag"));
      return;
    }
    dos_file(text_arg(a, 0), text_arg(a, 1), text_arg(a, 2), logical_arg(a, 3), text_arg(a, 4));
  });
  procs.add("roztahuj", [](Args a) {
    const std::string type = text_arg(a, 2);
    return Value::boolean(
        add_user_column(text_arg(a, 0), number_arg(a, 1, 100), type.empty() ? 'C' : type[0], number_arg(a, 3, 90)));
  });
  procs.add("oprava15", [](Args a) { oprava15(text_arg(a, 0)); });
  procs.add("uzhladaj", [](Args a) {
    return Value::boolean(uzhladaj(text_arg(a, 0), number_arg(a, 1, 0), text_arg(a, 2), text_arg(a, 3)));
  });
  procs.add("cestar", [](Args a) {
    const TablePaths p = cestar(a.empty() ? var_text("al") : text_arg(a, 0), logical_arg(a, 1), number_arg(a, 2, 1));
    set_var_text("pt", p.pt);
    set_var_text("pt2", p.pt2);
  });
  procs.add("existsub", [](Args a) { return Value::character(existsub(text_arg(a, 0), text_arg(a, 1))); });
  procs.add("zapamata", [](Args a) { return Value::boolean(zapamata(text_arg(a, 0), logical_arg(a, 1))); });
  procs.add("danplati", [](Args a) { return Value::character(danplati(logical_arg(a, 0))); });
}

}  // namespace zarn::tables
