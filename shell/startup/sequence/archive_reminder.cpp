#include "shell/startup/sequence/archive_reminder.h"

#include "runtime/dbf/table.h"
#include "runtime/expr/mem_file.h"
#include "runtime/expr/value.h"
#include "shell/core/clock.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/tables/opener.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/uzhladaj.h"
#include "shell/util/text.h"

namespace zarn::startup {

std::string day_word(int64_t n) {
  if (n == 1) return t1250("deň");
  if (n >= 2 && n <= 4) return t1250("dni");
  return t1250("dní");
}

ReminderResult archive_reminder(const ReminderFacts& f) {
  ReminderResult out;
  const expr::CivilDate now = expr::civil_from_julian(f.today);
  int year = now.month == 1 && now.day < f.period ? now.year - 1 : now.year;
  year = std::max(year, expr::civil_from_julian(f.entry).year);
  if (!f.log) {
    if (f.entry + f.period < f.today) out.reminder = Reminder::kOverdue;
    out.last_any = f.entry;
    return out;
  }
  int64_t full = 0, any = 0;
  for (const ArchiveRun& r : *f.log) {
    if (r.rok_od > year || r.rok_do < year || r.stav_ar == "E") continue;
    const bool partial = r.mod_ar.find("**") != std::string::npos;
    if (r.mod_ar.find("***") != std::string::npos || (partial && r.bat)) full = std::max(full, r.cas_od);
    if (partial) any = std::max(any, r.cas_od);
  }
  if (!full) full = f.entry;
  if (!any) any = f.entry;
  out.last_any = any;
  if (full + f.period < f.today) out.reminder = any + f.period < f.today ? Reminder::kOverdue : Reminder::kPartialNewer;
  return out;
}

ArchiveYears archive_years(int64_t today, int uctobd_mes, int uctobd_rok, bool payroll) {
  const expr::CivilDate now = expr::civil_from_julian(today);
  ArchiveYears y{now.year - 1, now.year};
  const bool fiscal = uctobd_mes > 1 && now.year >= uctobd_rok && now.month >= uctobd_mes;
  const bool december = payroll && today > expr::julian_day(2021, 2, 1) && now.month == 12;
  if (fiscal || december) y.last = now.year + 1;
  return y;
}

namespace {

runtime::dbf::Table* open_if_there(std::string_view alias) {
  tables::set_exist_f(false);
  if (!tables::zarn_ot_(alias).open()) return nullptr;
  return &core::work_areas().find(alias)->table();
}

int reminder_period() {
  runtime::dbf::Table* t = open_if_there("arexpimp");
  if (!t) return 10;
  int period = 10;
  for (uint32_t r = 1; r <= t->record_count(); ++r) {
    t->go_to(r);
    if (static_cast<int>(t->value("riad1").as_number()) == 1) {
      period = static_cast<int>(t->value("por_min").as_number());
      break;
    }
  }
  tables::close_table("arexpimp");
  return period;
}

bool has_tables(const std::string& dir) {
  for (const auto& e : publics().disk().list(dir))
    if (!e.directory && upper(e.name).ends_with(".DBF")) return true;
  return false;
}

std::optional<std::vector<ArchiveRun>> archive_log() {
  runtime::dbf::Table* t = open_if_there("ar_zozar");
  if (!t) return std::nullopt;
  std::vector<ArchiveRun> runs;
  for (uint32_t r = 1; r <= t->record_count(); ++r) {
    t->go_to(r);
    runs.push_back({t->value("mod_ar").as_text(), static_cast<int>(t->value("rok_od").as_number()),
                    static_cast<int>(t->value("rok_do").as_number()), t->value("cas_od").day(),
                    t->value("bat").as_logical(), trim(t->value("stav_ar").as_text())});
  }
  tables::close_table("ar_zozar");
  return runs;
}

std::string company() { return trim(publics().firmwork().substr(36, 8)); }

}  // namespace

void upozarch() {
  Session& s = publics();
  if (at(s.zarn.text(15), 7) != "A" || s.zarn.logical(21) || s.disk().exists(s.pathik(0) + "AR_ILDI.TXT")) return;
  const int period = reminder_period();
  if (period == 0) return;
  if (!has_tables(s.pathik(1)) && !has_tables(s.pathik(3))) return;
  const bool was_open = core::work_areas().used("uzivatel");
  if (!was_open && !tables::zarn_ot_("uzivatel").open()) return;
  runtime::dbf::Table& users = core::work_areas().find("uzivatel")->table();
  ReminderFacts facts;
  facts.today = core::today();
  facts.period = period;
  const std::string saved = s.zarnprivc();
  bool found = tables::uzhladaj("uzivatel", 2, company());
  if (found) {
    const auto entered = users.value("datumzarad");
    facts.entry = entered.empty_date() ? expr::julian_day(1993, 1, 1) : entered.day();
    found = tables::uzhladaj("uzivatel", 1, trim(s.zarn.text(6)));
    if (found && users.field_index("zarnar") >= 0) s.zarnprivc() = users.value("zarnar").as_text();
  }
  if (!was_open) tables::close_table("uzivatel");
  if (!found) return;
  facts.log = archive_log();
  const ReminderResult r = archive_reminder(facts);
  if (r.reminder == Reminder::kOverdue) archiv(std::nullopt, period, r.last_any);
  else if (r.reminder == Reminder::kPartialNewer) archiv(true, period, r.last_any);
  s.zarnprivc() = saved;
}

void archiv(std::optional<bool> ako, int period, int64_t last_any) {
  Session& s = publics();
  Variables fiscal;
  int mes = 0, rok = 0;
  try {
    expr::restore_variables(s.disk().host_path(s.pathik(1) + "UCOBDOB.DBF").string(), fiscal);
    if (auto* v = fiscal.find("uctobd_mes")) mes = static_cast<int>(v->value.number);
    if (auto* v = fiscal.find("uctobd_rok")) rok = static_cast<int>(v->value.number);
  } catch (const std::exception&) {
    // no fiscal year file: the calendar year
  }
  const int64_t today = core::today();
  const ArchiveYears y = archive_years(today, mes, rok, at(s.zarn.text(15), 3) == "A");
  const std::string years = t1250("rokov ") + std::to_string(y.first) + t1250(" až ") + std::to_string(y.last) + ".";
  const std::string title = t1250("ARCHIVÁCIA FIRMY ") + company();
  const std::string days = std::to_string(period) + " " + day_word(period);
  bool start = false;
  if (!ako.value_or(false)) {
    start = mess_box(t1250("Od poslednej archivácie uplynulo viac ako ") + days + ".",
                     t1250("Preto teraz prebehne automaticky archivácia"), years, "", "", "", 1 + 64, title) == 1;
  } else {
    const int64_t since = today - last_any;
    start = mess_box(t1250("Od poslednej \"úplnej\" archivácie uplynulo viac ako ") + days + ",",
                     t1250("aj keď možno len čiastočná bola pred ") + std::to_string(since) +
                         t1250(since == 1 ? " dňom." : " dňami."),
                     t1250("Má sa teraz spustiť (automatická=\"úplná\") archivácia"), years, "", "", 4 + 32, title) == 6;
  }
  // The archive module's main procedure: 1, and whether the next year is included.
  const bool next_year = y.last > expr::civil_from_julian(today).year;
  if (start) core::procedures().call("zarnar", {Value::numeric(1), Value::numeric(next_year ? 1 : 0)});
}

}  // namespace zarn::startup
