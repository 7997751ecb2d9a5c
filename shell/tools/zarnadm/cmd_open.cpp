// zarnadm open DIR ALIAS... [--company F] [--work W] [--no-create]
// zarnadm open DIR --all
// Opens each table through the shell's opener (creating and upgrading it as the shell does) and
// prints a line per alias: the alias, what happened (created, opened, upgraded, missing or
// "failed N"), the table's host path. Exit status 0 when every table asked for is open. With
// --all, the tables that are never created (zarnmods, _sysuziv) may be missing.
#include <stdexcept>
#include <algorithm>
#include <optional>
#include <utility>

#include "runtime/error/runtime_error.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/tables/maintenance_session.h"
#include "shell/tables/opener.h"
#include "shell/tables/opener_state.h"
#include "shell/tools/zarnadm/command.h"
#include "shell/tools/zarnadm/open_report.h"
#include "shell/util/scramble.h"
#include "shell/util/text.h"

namespace zarnadm {
namespace {

constexpr const char* kAll[] = {"uzivatel", "uzivjour", "zarnmods", "zarndate", "valdev",   "ge_nazov",
                                "gejour27", "_ar_fi",   "geexpimp", "gejour46", "sk_euro", "ar_zozar",
                                "arexpimp", "arjour03", "_sysuziv"};
constexpr const char* kNeverCreated[] = {"zarnmods", "_sysuziv"};

struct FirstUser {
  std::string company = "FIRMA", work = "WORK";
  zarn::tables::OpenResult opened;  // how the user table was opened for it
};

// The company and work of the first user of the user table; FIRMA and WORK without one.
FirstUser first_user(bool create) {
  FirstUser out;
  zarn::tables::set_exist_f(create);
  out.opened = zarn::tables::zarn_ot_("uzivatel");
  if (!out.opened.open()) return out;
  runtime::dbf::Table& t = zarn::core::work_areas().find("uzivatel")->table();
  const int zoznam = t.field_index("zoznam"), firma = t.field_index("firma"), work = t.field_index("work");
  const int cp = t.code_page() ? t.code_page() : 1250;
  for (uint32_t r = 1; r <= t.record_count() && firma >= 0 && work >= 0; ++r) {
    t.go_to(r);
    if (zoznam >= 0 && t.value(zoznam).as_logical()) continue;
    out.company = zarn::trim(zarn::odhes(t.raw(firma), 4, cp, zarn::tables::scramble_shifts()));
    out.work = zarn::trim(zarn::odhes(t.raw(work), 5, cp, zarn::tables::scramble_shifts()));
    break;
  }
  zarn::tables::close_table("uzivatel");
  return out;
}

int run_open(const Args& args) {
  if (args.positional.empty()) throw std::runtime_error("open DIR ALIAS... | --all");
  start_session(args.positional[0]);
  const bool all = args.flag("all");
  const bool create = !args.flag("no-create");
  std::vector<std::string> aliases(args.positional.begin() + 1, args.positional.end());
  if (all) aliases.assign(std::begin(kAll), std::end(kAll));
  if (aliases.empty()) throw std::runtime_error("open DIR ALIAS... | --all");

  auto company = args.option("company"), work = args.option("work");
  std::optional<zarn::tables::OpenResult> users;  // the user table's first opening, if any
  if (!company || !work) {
    const FirstUser first = first_user(create);
    if (!company) company = first.company;
    if (!work) work = first.work;
    users = first.opened;
  }
  zarn::tables::enter_company(*company, *work);

  bool all_open = true;
  for (const std::string& alias : aliases) {
    zarn::tables::set_exist_f(create);
    zarn::tables::OpenResult r = zarn::tables::zarn_ot_(alias);
    if (alias == "uzivatel" && users) r = *std::exchange(users, std::nullopt);
    print_line({alias, outcome_text(r), host_of(r.path)});
    const bool may_miss = all && std::find(std::begin(kNeverCreated), std::end(kNeverCreated), alias) != std::end(kNeverCreated) &&
                          r.outcome == zarn::tables::Outcome::kMissing;
    if (!r.open() && !may_miss) all_open = false;
    zarn::tables::close_table(alias);
  }
  return all_open ? 0 : 1;
}

const Registrar kOpen{"open", "open DIR ALIAS... [--company F] [--work W] [--no-create] | open DIR --all",
                      {"all", "no-create"}, run_open};

}  // namespace
}  // namespace zarnadm
