#include "tests/shell/startup/scripted_login.h"

#include "runtime/dbf/table.h"
#include "runtime/ui/transcript.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/dialogs/mess_box.h"
#include "shell/tables/opener_state.h"
#include "shell/util/scramble.h"
#include "shell/util/text.h"

void script_login_and_main_window() {
  auto& procs = zarn::core::procedures();
  procs.add("kont", [] {
    runtime::dbf::Table& t = zarn::core::work_areas().find("uzivatel")->table();
    for (uint32_t r = 1; r <= t.record_count(); ++r) {
      t.go_to(r);
      if (t.value("zoznam").as_logical()) continue;
      const int cp = t.code_page() ? t.code_page() : 1250;
      return zarn::Value::character(
          zarn::trim(zarn::odhes(t.raw(t.field_index("kod")), 2, cp, zarn::tables::scramble_shifts())));
    }
    return zarn::Value::boolean(false);
  });
  procs.add("zarnproc", [] {
    // As a form is written when it is shown: the box's own line comes only once it is answered.
    zarn::ui::transcript(QJsonObject{{"form", "zarn_menu"}, {"caption", QString::fromUtf8("HLAVNÉ MENU")}});
    zarn::mess_box(zarn::t1250("Hlavné okno."), "", "", "", "", "", 64, zarn::t1250("HLAVNÉ MENU"));
  });
}

void remove_scripted_login() {
  zarn::core::procedures().remove("kont");
  zarn::core::procedures().remove("zarnproc");
}
