#include "shell/core/procedures.h"
#include "shell/search/search_commands.h"

namespace zarn::search {

void register_search_procedures() {
  core::Procedures& procs = core::procedures();
  auto add = [&](std::string_view name, auto f) {
    if (!procs.registered(name)) procs.add(name, f);
  };
  add("pomocf5t", [] { pomocf5t(); });
  add("pomocnt", [] { pomocnt(); });
  add("statf6", [] { statf6(); });
  add("statf7", [] { statf7(); });
  add("rovnake", [] { return Value::boolean(rovnake()); });
}

}  // namespace zarn::search
