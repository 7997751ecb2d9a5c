#include "shell/tables/history.h"

#include <utility>
#include <vector>

#include "runtime/error/runtime_error.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/pause.h"
#include "shell/tables/opener.h"
#include "shell/tables/tesklock.h"
#include "shell/util/text.h"

namespace zarn::tables {

bool zapamata(std::string_view old, bool nepis) {
  if (nepis) return true;
  auto& areas = core::work_areas();
  const int caller = areas.selected();
  struct Reselect {
    runtime::workarea::WorkAreas& areas;
    int number;
    ~Reselect() { areas.select(number); }
  } reselect{areas, caller};
  runtime::dbf::Table& source = areas.current_area().table();
  std::vector<std::pair<std::string, runtime::dbf::Value>> record;
  for (int i = 0; i < source.field_count(); ++i) record.emplace_back(source.field(i).name, source.value(i));

  try {
    if (!areas.used(old)) open_through_module(old);
    runtime::workarea::WorkArea* target = areas.find(old);
    if (!target || !tesklock(true, target->alias())) return false;
    runtime::dbf::Table& t = target->table();
    std::vector<runtime::dbf::Value> values(static_cast<size_t>(t.field_count()));
    for (const auto& [name, value] : record)
      if (const int i = t.field_index(name); i >= 0) values[static_cast<size_t>(i)] = value;
    t.append(values);
    t.unlock_all();
  } catch (const runtime::RuntimeError&) {
    return false;
  }
  dialogs::zadrz();
  return true;
}

}  // namespace zarn::tables
