// The test module PO, which works in a month: its record "ZARNPO" of the date table ZARNDATE.DBF
// (company data directory) names it, and the module takes it as its working and latest month
// (pomes, porok, pomesmax, porokmax). Its menu has one action, robna101, which counts its runs
// in po_akcie, and the end robna301; the menu guards the month before each action.
#include <span>
#include <string>

#include "runtime/dbf/table.h"
#include "runtime/workarea/work_areas.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/forms/form_classes.h"
#include "shell/forms/tile_classes.h"
#include "runtime/ui/forms.h"
#include "shell/menus/dajtlzob.h"
#include "shell/menus/menu_layout.h"
#include "shell/menus/robnaesc.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace {

using zarn::Value;

constexpr const char* kDates = "ZARNDATE";

zarn::Variables& vars() { return zarn::publics().vars; }

// zarnpoot(alias): the module's opener for its date table, which it never creates; exist_f is
// set back for the next call as the shell's opener does.
Value zarnpoot(std::span<const Value> args) {
  const std::string alias = args.empty() ? std::string() : zarn::upper(zarn::trim(args[0].text));
  vars().set("exist_f", Value::boolean(true));
  vars().set("uz_exist_f", Value::boolean(false));
  if (alias != kDates) return Value::boolean(false);
  runtime::workarea::WorkAreas& areas = zarn::core::work_areas();
  if (areas.used(alias)) return Value::boolean(true);
  const std::string path = zarn::publics().pathik(1) + "ZARNDATE.DBF";
  if (!zarn::publics().disk().exists(path)) return Value::boolean(false);
  areas.select(0);
  areas.use(zarn::publics().disk().host_path(path).string(), {.alias = alias, .exclusive = true});
  vars().set("uz_exist_f", Value::boolean(true));
  return Value::boolean(true);
}

// The month of the module's record, as it was when the module started.
void read_month() {
  if (!zarnpoot({{Value::character(kDates)}}).logical) return;
  runtime::workarea::WorkAreas& areas = zarn::core::work_areas();
  runtime::dbf::Table& t = areas.find(kDates)->table();
  for (uint32_t r = 1; r <= t.record_count(); ++r) {
    t.go_to(r);
    if (t.deleted() || zarn::trim(t.value("nazov").as_text()) != "ZARNPO") continue;
    for (const char* name : {"pomes", "pomesmax"}) vars().set(name, Value::numeric(t.value("mesiac").as_number()));
    for (const char* name : {"porok", "porokmax"}) vars().set(name, Value::numeric(t.value("rok").as_number()));
  }
  areas.close(kDates);
}

void add_button(QWidget* form, const char* name, const char* caption, int column) {
  auto* b = new zarn::forms::TlTrieda(form);
  b->setObjectName(name);
  b->move(300, 20);
  const std::string array = std::string("tk_") + std::to_string(column);
  vars().declare_array(array, 1, 6);
  vars().element(array, 1, 1) = Value::character(name);
  vars().element(array, 1, 3) = Value::boolean(true);
  vars().element(array, 1, 4) = Value::numeric(20);
  vars().element(array, 1, 5) = Value::character(zarn::t1250(caption));
  vars().element(array, 1, 6) = Value::boolean(false);
  vars().set("tl_pocact" + std::to_string(column), Value::numeric(1));
  vars().set("tl_pocmax" + std::to_string(column), Value::numeric(1));
}

Value zarnpo(std::span<const Value>) {
  read_month();
  vars().set("scr_width", Value::numeric(640));
  vars().set("scr_height", Value::numeric(300));
  vars().set("tl_topskip", Value::numeric(40));
  zarn::forms::Frmmanager form;
  add_button(&form, "CMD101", "\\<Akcia", 1);
  add_button(&form, "CMD201", "\\<Nič", 2);
  add_button(&form, "CMD301", "\\<Koniec", 3);
  zarn::menus::set_ofrmmanager(&form);
  zarn::menus::set_tl_stav("1");
  zarn::menus::dajtlzob(true, "1");
  zarn::menus::mojeklav();
  zarn::ui::run_modal(form);
  zarn::menus::set_ofrmmanager(nullptr);
  return Value::boolean(true);
}

}  // namespace

extern "C" void zarn_module_register(zarn::core::ModuleProcedures& procs) {
  procs.add("zarnpo", zarnpo);
  procs.add("zarnpoot", zarnpoot);
  procs.add("zobpomnu.robna101", [] {
    vars().set("po_akcie", Value::numeric(zarn::number(vars(), "po_akcie").value_or(0) + 1));
  });
  procs.add("zobpomnu.robna301", [] {
    if (QDialog* form = zarn::menus::ofrmmanager()) form->hide();
  });
}
