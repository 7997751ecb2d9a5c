#include "shell/tables/tesklock.h"

#include "runtime/error/runtime_error.h"
#include "runtime/workarea/work_areas.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/dialogs/pause.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::tables {
namespace {

using runtime::workarea::WorkArea;

// Row 8 of the browse descriptor is the deletion mode: marking a record sets its deletion flag
// and needs no lock. Row 13 names the browsed table; only its records are meant.
constexpr int kDeletionModeRow = 8;
constexpr int kBrowsedAliasRow = 13;

bool browse_deletion_mode(const std::string& alias) {
  Variables& vars = publics().vars;
  const std::optional<double> por = number(vars, "robflt_por");
  if (!por || *por < 1) return false;
  const expr::Variable* descriptor = vars.find("pomocne_ro");
  if (descriptor == nullptr || !descriptor->is_array) return false;
  try {
    const int browse = static_cast<int>(*por);
    const Value& mode = vars.element("pomocne_ro", kDeletionModeRow, browse);
    const Value& browsed = vars.element("pomocne_ro", kBrowsedAliasRow, browse);
    return mode.type == expr::Type::kLogical && mode.logical &&
           browsed.type == expr::Type::kCharacter &&
           runtime::workarea::upper_alias(trim(browsed.text)) == alias;
  } catch (const runtime::RuntimeError&) {
    return false;  // a descriptor without those rows describes no deletion mode
  }
}

WorkArea& area_of(std::string_view alias) {
  runtime::workarea::WorkAreas& areas = core::work_areas();
  if (trim(alias).empty()) return areas.current_area();
  WorkArea* area = areas.find(runtime::workarea::upper_alias(trim(alias)));
  if (area == nullptr)
    throw runtime::RuntimeError(runtime::error::kAliasNotFound, {}, std::string(alias));
  return *area;
}

}  // namespace

bool tesklock(bool fr, std::string_view l_lockalias, LockRecord nr) {
  WorkArea& area = area_of(l_lockalias);
  const std::string& alias = area.alias();
  if (!fr && browse_deletion_mode(alias)) return true;
  runtime::dbf::Table& table = area.table();
  if (table.exclusive()) return true;

  const bool asking = !std::holds_alternative<bool>(nr) || !std::get<bool>(nr);
  const uint32_t* given = std::get_if<uint32_t>(&nr);
  for (;;) {
    const int tries = asking ? kAskingTries : kQuickTries;
    for (int i = 0; i < tries; ++i) {
      const uint32_t recno = given != nullptr ? *given : area.recno();
      // A record request is satisfied by the file lock or by a lock on that very record.
      if (table.file_locked() || (!fr && table.record_locked(recno))) return true;
      if (fr ? table.lock_file() : table.lock_record(recno)) return true;
      dialogs::zadrz();
    }
    if (!asking) return false;
    const int answer =
        mess_box(t1250("so súborom ") + alias + t1250(" sa pracuje"), t1250("ukončiť čakanie"), "",
                 "", "", "", 292, t1250("Uzamknutie súboru"));
    if (answer == 6) return false;
  }
}

}  // namespace zarn::tables
