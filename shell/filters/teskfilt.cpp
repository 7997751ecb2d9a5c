#include "shell/filters/teskfilt.h"

#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/browse/descriptor.h"
#include "shell/browse/toolbar.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/dialogs/pause.h"
#include "shell/filters/fff.h"
#include "shell/filters/marking.h"
#include "shell/filters/temp_index.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::filters {
namespace {

using runtime::workarea::WorkArea;
namespace row = browse::row;

constexpr int kYesNoSecondDefault = 292;  // "Áno"/"Nie", "Nie" preselected
constexpr int kYes = 6;

bool ask(const char* question) {
  return mess_box(t1250(question), "", "", "", "", "", kYesNoSecondDefault, "MAZANIE") == kYes;
}

// Whether the operation adds marks in a browse in deletion mode (and so needs the consent).
bool adds_marks(int operation) {
  return operation == 4 || operation == 8 || (operation <= 3 && !narrowing());
}

void call_module(std::string_view program, std::string_view name,
                 std::initializer_list<Value> args = {}) {
  std::string proc = browse::module_procedure(program, name);
  if (!proc.empty()) core::procedures().call(proc, args);
}

// Operation 6: every mark, the view, the direction and the sorting back to their start.
void cancel_all(WorkArea& area) {
  browse::set_flag(row::kOnlyMarked, false);
  browse::set_flag(row::kNarrowing, false);
  browse::pomocne_ro(row::kDirection) = Value::character("ASCENDING");
  set_base_order(area);
  area.indexes().set_descending(false);
  if (lock_table(area)) {
    if (!deletion_mode()) {
      unmark_all(area);
      area.table().unlock_all();
    } else if (ask("zrušiť celé mazanie")) {
      unmark_all(area);
      browse::set_flag(row::kDeletion, false);
      area.table().unlock_all();
    }
  }
  browse::set_flag(row::kInventory, false);
  call_module("proc_grid", "invent", {Value::boolean(true), Value::boolean(false)});
  if (browse::Nastroje1* bar = browse::nas1()) bar->set_inventory_tip(false);
}

void run(int operation, WorkArea& area) {
  switch (operation) {
    case 1:
    case 2:
    case 3:
      run_fff(operation);
      break;
    case 4:
      mark_all(area);
      break;
    case 5:
      toggle_only_marked(area);
      break;
    case 6:
      cancel_all(area);
      break;
    case 7:
      browse::set_flag(row::kNarrowing, !narrowing());
      break;
    case 8:
      invert_marks(area);
      break;
    case 9:
    case 10:
      browse::pomocne_ro(row::kDirection) =
          Value::character(operation == 9 ? "ASCENDING" : "DESCENDING");
      sort_by_column(area, filter_column());
      break;
    case 11:
      break;
    default:
      call_query_hook(true);
      break;
  }
}

}  // namespace

void call_query_hook(bool added) {
  std::optional<std::string> app = text(publics().vars, "app_name");
  if (!app || trim(*app).empty()) return;
  core::procedures().call(lower(trim(*app)) + "_query", {Value::boolean(added)});
}

void teskfilt(int operation) {
  ui::wait_window(ui::progress_note(ui::qs(t1250("označujem záznamy"))));
  use_user_point();
  WorkArea& area = browsed_area();
  const bool held = area.table().file_locked();
  dialogs::zadrz(0.04);
  bool consent = deletion_mode() && adds_marks(operation);
  if (consent && !ask("vymazať aj novo označené položky")) {
    ui::clear_wait_window();
    return;
  }
  run(operation, area);
  if (consent)
    call_module("proc_maz", "konsol_maz");
  else if (operation != 6)
    unlock_table(area, held);
  ui::clear_wait_window();
}

}  // namespace zarn::filters
