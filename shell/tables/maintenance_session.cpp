#include "shell/tables/maintenance_session.h"

#include "shell/core/clock.h"
#include "shell/core/run_context.h"
#include "shell/startup/paths.h"
#include "shell/startup/zarnpubl.h"
#include "shell/tables/opener.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/table_procedures.h"
#include "shell/util/shell_functions.h"
#include "runtime/dbf/value.h"

namespace zarn::tables {

namespace {

int code_page_of_area(std::string_view alias) {
  if (auto* area = core::work_areas().find(alias); area && area->table().code_page())
    return area->table().code_page();
  return installation_code_page();
}

}  // namespace

void register_table_functions() {
  static bool registered = false;
  if (registered) return;
  ShellFunctionSources sources;
  sources.xtabs = &publics().xtabs();
  sources.shifts = scramble_shifts();
  sources.table_code_page = [] { return code_page_of_area("uzivatel"); };
  sources.template_code_page = [] { return code_page_of_area("_sysuziv"); };
  register_shell_functions(core::run_functions(), std::move(sources));
  registered = true;
}

void start_maintenance_session(const Installation& inst, runtime::disk::DriveMap drives,
                               std::string_view start_drive) {
  close_all_tables();
  Session& s = publics();
  Launch launch;
  launch.line = "\t\t\t\t\t\t";
  launch.start_drive = std::string(start_drive);
  launch.start_dir = std::string(start_drive) + inst.teskdir + "\\PROGHLAV";
  int y = 0, m = 0, d = 0;
  runtime::dbf::civil_date(static_cast<int32_t>(core::today()), y, m, d);
  launch.today = std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                             std::chrono::day{static_cast<unsigned>(d)}};
  zarnpubl(s, inst, launch);
  s.set_disk(std::move(drives));
  create_start_publics(s, inst, launch);
  build_installation_paths(s);
  register_table_functions();
  install_table_procedures();
}

void enter_company(std::string_view company, std::string_view work) {
  Session& s = publics();
  build_company_paths(s, company, work);
  firmwork_set_company_work(s, company, work);
}

}  // namespace zarn::tables
