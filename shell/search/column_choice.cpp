#include "shell/search/column_choice.h"

#include "runtime/ui/wait_window.h"
#include "shell/browse/browse_keys.h"
#include "shell/browse/descriptor.h"
#include "shell/browse/mojgrid.h"
#include "shell/core/private_variables.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/search/search_forms.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::search {
namespace {

const char* const kTitle = "Výber, usporiadanie, ...";

int browse_columns() {
  const Value& n = publics().vars.element("robflt0", browse::robflt_por(), 1);
  return n.type == expr::Type::kNumeric ? static_cast<int>(n.number) : 0;
}

int typed_column() {
  core::PrivateVariables scope(publics().vars, {"stlpec"});
  publics().vars.set("stlpec", Value::numeric(browse::active_column()));
  Ktstl dialog(browse_columns());
  if (run_dialog(dialog) != 1) return 0;
  return static_cast<int>(number(publics().vars, "stlpec").value_or(0));
}

}  // namespace

int choose_column() {
  browse::onkeylab();
  int column = 0;
  browse::Mojgrid* grid = browse::browse_exists() ? browse::grid_of(browse::robflt_por()) : nullptr;
  if (grid && grid->view()->hasFocus()) {
    column = grid->active_column();
    if (column <= 0) column = browse::active_column();
  } else if (browse::browse_exists() && browse::active_column() > 0) {
    column = typed_column();
    ui::clear_wait_window();
  } else {
    mess_box(t1250("Žiaden stĺpec nie je aktívny."), "", "", "", "", "", 64, t1250(kTitle));
    browse::onkeylab(true);
    return 0;
  }
  if (column <= 0) {
    mess_box(t1250("nie je nič zobrazené"), "", "", "", "", "", 48, t1250(kTitle));
    browse::onkeylab(true);
    return 0;
  }
  return column;
}

}  // namespace zarn::search
