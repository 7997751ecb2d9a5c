#include "shell/startup/sequence/first_user.h"

#include "runtime/dbf/table.h"
#include "shell/core/clock.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/startup/sequence/zarnkon.h"
#include "shell/tables/opener.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/tesklock.h"
#include "shell/tables/user_table.h"
#include "shell/util/scramble.h"
#include "shell/util/text.h"

namespace zarn::startup {
namespace {

using runtime::dbf::Table;
using DbfValue = runtime::dbf::Value;

struct User {
  std::string meno, kod, firma, work;
};

// Record 1 of the template; nothing when it does not exist. False: the start ends.
bool from_template(User& user) {
  tables::set_exist_f(false);
  const tables::OpenResult r = tables::zarn_ot_("_sysuziv");
  if (r.outcome == tables::Outcome::kMissing) return true;
  auto* area = core::work_areas().find("_sysuziv");
  if (!r.open() || !area) return false;  // the opener closes a template of fewer than two records
  Table& t = area->table();
  const int cp = t.code_page() ? t.code_page() : 1250;
  t.go_to(1);
  auto field = [&](const char* name, int number) {
    return trim(odhes(t.raw(t.field_index(name)), number, cp, tables::scramble_shifts()));
  };
  user = {field("meno", 1), field("kod", 2), field("firma", 4), field("work", 5)};
  tables::close_table("_sysuziv");
  return true;
}

}  // namespace

void first_user() {
  User user{t1250("S Y S T É M"), "zarnuc", "FIRMA", "WORK"};
  if (!from_template(user)) return zarnkon_start();
  core::work_areas().select("uzivatel");
  if (!tables::tesklock(true, "uzivatel")) return;
  Table& t = core::work_areas().find("uzivatel")->table();
  const int cp = t.code_page() ? t.code_page() : 1250;
  t.append_blank();
  auto scrambled = [&](const char* name, const std::string& text, int number) {
    const int i = t.field_index(name);
    t.replace_raw(i, zahes(pad(text, static_cast<std::size_t>(t.field(i).width)), number, cp, tables::scramble_shifts()));
  };
  scrambled("meno", user.meno, 1);
  scrambled("kod", user.kod, 2);
  scrambled("heslo", "", 3);
  scrambled("firma", user.firma, 4);
  scrambled("work", user.work, 5);
  t.replace(t.field_index("privilegia"), DbfValue::text(std::string(42, 'A')));
  for (const char* flag : {"zoznam", "ukonc", "vymazat", "vymazane"}) t.replace(t.field_index(flag), DbfValue::logical(false));
  t.replace(t.field_index("datumzarad"), DbfValue::date(static_cast<int32_t>(core::today())));
  t.replace(t.field_index("kodik"), DbfValue::text(user.kod));
  t.replace(t.field_index("datik"), DbfValue::date(static_cast<int32_t>(core::today())));
  t.replace(t.field_index("casik"), DbfValue::text(tables::audit_time()));
  t.unlock_all();
}

}  // namespace zarn::startup
