#include "shell/forms/dokonc_maz.h"

#include "runtime/error/error_table.h"
#include "runtime/error/runtime_error.h"
#include "shell/core/run_context.h"
#include "shell/dialogs/mess_box.h"
#include "shell/tables/history.h"
#include "shell/util/text.h"

namespace zarn::forms {
namespace {

using runtime::workarea::WorkArea;

}  // namespace

int marked_count() {
  WorkArea& area = core::work_areas().current_area();
  runtime::dbf::Table& t = area.table();
  int count = 0;
  uint32_t n = t.record_count();
  for (uint32_t r = 1; r <= n; ++r) {
    t.go_to(r);
    if (t.deleted()) ++count;
  }
  if (n > 0) area.go_top();
  return count;
}

bool dokonc_maz(const std::string& journal) {
  auto& areas = core::work_areas();
  WorkArea& area = areas.current_area();
  area.set_filter("");
  area.set_natural_order();
  std::string alias = area.alias();
  std::string path = area.table().path();
  bool shared = !area.table().exclusive();

  if (!journal.empty()) {
    runtime::dbf::Table& t = area.table();
    uint32_t n = t.record_count();
    for (uint32_t r = 1; r <= n; ++r) {
      areas.select(alias);
      t.go_to(r);
      if (t.deleted() && !tables::zapamata(journal)) {
        areas.select(alias);
        mess_box(t1250("Záznamy nebolo možné zapísať do denníka ") + journal + ".",
                 t1250("Nič nebolo vymazané."), "", "", "", "", 16, "MAZANIE");
        return false;
      }
    }
    areas.select(alias);
  }

  int number = areas.selected();
  if (shared) {
    areas.close();
    areas.select(number);
    try {
      areas.use(path, {.alias = alias, .exclusive = true});
    } catch (const runtime::RuntimeError& e) {
      if (e.number() != runtime::error::kFileInUseByAnother && e.number() != runtime::error::kAccessDenied) throw;
      areas.select(number);
      areas.use(path, {.alias = alias, .exclusive = false});
      mess_box(t1250("So súborom ") + alias + t1250(" pracuje iný používateľ."),
               t1250("Označené záznamy ostávajú, vymažú sa pri ďalšom pokuse."), "", "", "", "", 48, "MAZANIE");
      return false;
    }
  }
  // The index upkeep rebuilds the table's indexes with the pack.
  areas.current_area().table().pack();
  if (shared) {
    areas.close();
    areas.select(number);
    areas.use(path, {.alias = alias, .exclusive = false});
  }
  areas.current_area().go_top();
  return true;
}

}  // namespace zarn::forms
