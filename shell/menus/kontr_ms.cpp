/*
 * Compares the month a module holds in its public variables with the one in its record of the date
 * table, and shuts the menu when they differ. The checks run in order: a guarded module, its
 * latest month, an opened table, a record found; where one fails, the menu stays as it is. On
 * those paths the selected work area is put back, and the table is closed if this check opened it.
 */
#include "shell/menus/kontr_ms.h"

#include <array>

#include "runtime/dbf/table.h"
#include "runtime/error/runtime_error.h"
#include "runtime/workarea/work_areas.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/mainwin/module_interface.h"
#include "shell/menus/menu_layout.h"
#include "shell/menus/robnaesc.h"
#include "shell/tables/opener.h"
#include "shell/tables/opener_state.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::menus {
namespace {

constexpr const char* kDateTable = "zarndate";

// The modules that guard their month, with the prefix of their month variables.
struct Guarded {
  const char* code;
  const char* months;
};
constexpr std::array<Guarded, 4> kGuarded = {{{"MY", "my"}, {"IM", "zp"}, {"PO", "po"}, {"JA", "ja"}}};

struct Month {
  int month = 0, year = 0;
  bool operator==(const Month&) const = default;
};

std::optional<int> whole(const std::string& name) {
  if (std::optional<double> n = number(publics().vars, name)) return static_cast<int>(*n);
  return std::nullopt;
}

// The module's month when it works in its latest one.
std::optional<Month> latest_month(const std::string& prefix) {
  // All four variables must be set, and both pairs must match. With the prefix "my", mymes 5 and
  // mymesmax 6 give nothing, so an older month is not compared with the table.
  const auto mes = whole(prefix + "mes"), rok = whole(prefix + "rok");
  const auto mesmax = whole(prefix + "mesmax"), rokmax = whole(prefix + "rokmax");
  if (!mes || !rok || !mesmax || !rokmax || *mes != *mesmax || *rok != *rokmax) return std::nullopt;
  return Month{*mes, *rok};
}

// The date table through the module's opener, never created. A table that cannot be opened is
// no answer: the month then counts as unchanged.
bool open_date_table(const std::string& code) {
  // The flag goes back to true after the catch, so an opener that raises a RuntimeError does not
  // leave it false.
  tables::set_exist_f(false);
  bool opened = false;
  try {
    core::procedures().call(mainwin::opener_of(lower(code)), {Value::character(kDateTable), Value::boolean(false)});
    opened = core::work_areas().used(kDateTable);
  } catch (const ::runtime::RuntimeError&) {
  }
  tables::set_exist_f(true);
  return opened;
}

// The month written in the module's active record, nothing when there is none.
std::optional<Month> written_month(const std::string& code) {
  ::runtime::dbf::Table& table = core::work_areas().find(kDateTable)->table();
  const std::string name = "ZARN" + code;
  // Records count from 1 in table order. Deleted ones are passed over, and the first match
  // decides.
  for (uint32_t r = 1; r <= table.record_count(); ++r) {
    table.go_to(r);
    if (table.deleted() || upper(trim(table.value("nazov").as_text())) != name) continue;
    return Month{static_cast<int>(table.value("mesiac").as_number()), static_cast<int>(table.value("rok").as_number())};
  }
  return std::nullopt;
}

std::string two_digits(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

}  // namespace

void kontr_ms() {
  const std::string code = upper(trim(layout_text("app_name")));
  const Guarded* guarded = nullptr;
  for (const Guarded& g : kGuarded)
    if (code == g.code) guarded = &g;
  if (!guarded) return;
  const std::optional<Month> month = latest_month(guarded->months);
  if (!month) return;
  runtime::workarea::WorkAreas& areas = core::work_areas();
  // Both are noted before the opener runs; afterwards used() would also be true for a table opened
  // by this check.
  const int selected = areas.selected();
  const bool was_open = areas.used(kDateTable);
  if (!open_date_table(code)) return areas.select(selected);
  std::optional<Month> written;
  try {
    written = written_month(code);
  } catch (const ::runtime::RuntimeError&) {
  }
  // An empty `written`, from a missing record or a read error, counts as no change.
  if (written && *written != *month) {
    mess_box(t1250("Niekto zmenil mesiac."), t1250("Zapísaný je ") + two_digits(written->month) + "." + std::to_string(written->year) + ".",
             t1250("Preto končím."), "", "", "", 48, "Chyba");
    tables::close_all_tables();
    if (QDialog* form = ofrmmanager()) form->hide();
    return;
  }
  if (!was_open) areas.close(kDateTable);
  areas.select(selected);
}

}  // namespace zarn::menus
