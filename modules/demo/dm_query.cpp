#include "modules/demo/dm_query.h"

#include "shell/core/session.h"

namespace zarn::demo {

void register_dm_query(core::ModuleProcedures& procs) {
  procs.add("dm_query", [](std::span<const Value> a) {
    publics().vars.set("dm_query", a.empty() ? Value::boolean(false) : a[0]);
  });
}

}  // namespace zarn::demo
