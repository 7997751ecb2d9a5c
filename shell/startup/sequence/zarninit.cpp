// zarninit: the start in its order of steps. A step that ends the start sets zarn(2) to 0 (the
// start's zarnkon) and returns; the error handler's end unwinds to the main procedure.
#include "shell/startup/sequence/zarninit.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <ctime>

#include "runtime/dbf/table.h"
#include "runtime/ui/app_window.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "shell/core/clock.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/errors/zarn_err.h"
#include "shell/startup/paths.h"
#include "shell/startup/sequence/disky.h"
#include "shell/startup/sequence/euro_rate.h"
#include "shell/startup/sequence/first_user.h"
#include "shell/startup/sequence/launch_checks.h"
#include "shell/startup/sequence/occupancy.h"
#include "shell/startup/sequence/start_window.h"
#include "shell/startup/sequence/zarnkon.h"
#include "shell/startup/zarnpubl.h"
#include "shell/tables/maintenance_session.h"
#include "shell/tables/opener.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/tesklock.h"
#include "shell/tables/uzhladaj.h"
#include "shell/util/colours.h"
#include "shell/util/scramble.h"
#include "shell/util/text.h"

namespace zarn::startup {
namespace {

bool running() { return publics().zarn(2).type == expr::Type::kNumeric && publics().zarn(2).number > 0; }

std::chrono::year_month_day civil_today() {
  const expr::CivilDate d = expr::civil_from_julian(core::today());
  return std::chrono::year_month_day{std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
                                     std::chrono::day{static_cast<unsigned>(d.day)}};
}

void set_environment() {
  core::work_areas().close_all();
  ui::KeyTrap::instance().map().clear_all();
  ui::clear_typeahead();
  expr::Settings& e = core::run_context().settings;
  e.exact = true;
  e.century = false;
  e.date_mark = '.';
  e.hours24 = true;
  e.deleted_visible = true;
  errors::set_starting(true);
}

void prepare_window() {
  ui::AppWindow& w = start_window();
  w.move(0, 0);
  w.set_background(QColor(192, 255, 192));
  w.set_caption(ui::qs(t1250("EKONOMICKÝ SYSTÉM  Z A R N U C ")));
  // Without a close box from the start: changing it later makes the window anew.
  w.set_close_box(false);
  w.show_maximised();
}

Metrics measure_fonts() {
  const QFontMetrics f12(ui::run_font("Arial", 12)), f10(ui::run_font("Arial", 10));
  Metrics m;
  m.vyska_cmd = f12.height() + f12.descent() + 6;
  m.sirka_cmd = 1.5 * f12.averageCharWidth();
  m.vyska_riad = f10.height() + f10.descent() + 6;
  m.v_riad = m.vyska_riad;
  return m;
}

bool pictures_present() {
  Session& s = publics();
  runtime::disk::Disk& disk = s.disk();
  for (const char* icon : {"ZARN_1.ICO", "ZARN_2.ICO"})
    if (!disk.exists(s.pathik(7) + icon)) return false;
  for (const char* picture : {"MASKA", "MASKA_72", "KALVENT"})
    if (!disk.exists(s.pathik(7) + picture + ".JPG") && !disk.exists(s.pathik(7) + picture + ".BMP")) return false;
  return true;
}

std::string caption_head(const std::string& version) {
  Session& s = publics();
  return t1250("SYSTÉM  Z A R N U C \\  v") + version + " [" + program_date() + "] [disk:" +
         s.disk().current_directory().substr(0, 2) + "]";
}

runtime::dbf::Table& users() { return core::work_areas().find("uzivatel")->table(); }

std::string unscrambled(int field_number, std::string_view field) {
  runtime::dbf::Table& t = users();
  const int cp = t.code_page() ? t.code_page() : 1250;
  return trim(odhes(t.raw(t.field_index(field)), field_number, cp, tables::scramble_shifts()));
}

bool has_active_user() {
  runtime::dbf::Table& t = users();
  for (uint32_t r = 1; r <= t.record_count(); ++r) {
    t.go_to(r);
    if (t.value("zoznam").as_logical() || t.value("ukonc").as_logical() || t.value("vymazane").as_logical()) continue;
    if (!unscrambled(2, "kod").empty()) return true;
  }
  return false;
}

// The login: "kont" gives the code typed when a user logged in, and leaves the user table on
// that user; anything else is a login that did not happen.
std::optional<std::string> login() {
  if (!core::procedures().registered(kLogin)) {
    // This build has no login form yet: the start stops here, as a login that was left.
    mess_box(t1250("Prihlásenie do systému sa pripravuje."), "", "", "", "", "", 64, t1250("VSTUP DO SYSTÉMU"));
    return std::nullopt;
  }
  const Value typed = core::procedures().call(kLogin);
  if (typed.type != expr::Type::kCharacter || trim(typed.text).empty()) return std::nullopt;
  return typed.text;
}

// A table of the start opened without creating it: nothing when it is missing; when it is there
// but cannot be opened, the start ends (the error handler has reported it).
runtime::dbf::Table* open_or_end(std::string_view alias) {
  tables::set_exist_f(false);
  const tables::OpenResult r = tables::zarn_ot_(alias);
  if (r.open()) return &core::work_areas().find(alias)->table();
  if (r.outcome != tables::Outcome::kMissing) zarnkon_start();
  return nullptr;
}

void company_name() {
  Session& s = publics();
  runtime::dbf::Table* names = open_or_end("ge_nazov");
  if (!names) return;
  runtime::dbf::Table& t = *names;
  const int64_t today = core::today();
  for (uint32_t rec = 1; rec <= t.record_count(); ++rec) {
    t.go_to(rec);
    const auto od = t.value("dat_od"), dd = t.value("dat_do");
    if ((od.empty_date() || od.day() <= today) && (dd.empty_date() || dd.day() >= today)) {
      s.zarn(4) = Value::character(t.value("pof23").as_text());
      break;
    }
  }
  tables::close_table("ge_nazov");
}

void mark_archive_list() {
  Session& s = publics();
  runtime::dbf::Table* list = open_or_end("_ar_fi");
  if (!list) return;
  runtime::dbf::Table& t = *list;
  const std::string firma = trim(s.firmwork().substr(36, 8)), work = trim(s.firmwork().substr(44, 8));
  if (tables::tesklock(true, "_ar_fi")) {
    for (uint32_t rec = 1; rec <= t.record_count(); ++rec) {
      t.go_to(rec);
      const std::string f = upper(trim(t.value("firma").as_text())), w = upper(trim(t.value("work_a").as_text()));
      if (f != firma || (!w.empty() && w != work)) continue;
      t.replace(t.field_index("zmena_fir"), runtime::dbf::Value::logical(true));
      t.replace(t.field_index("zmenaruc"), runtime::dbf::Value::logical(false));
    }
    t.unlock_all();
  }
  tables::close_table("_ar_fi");
}

// The service entry: launch fields 1 to 3 equal to the installation's service values and the
// program "gexxuziv" in the program directory. It leaves the user table on a user, whose code
// becomes field 1 of the launch line; fields 2 and 3 are emptied.
void service_entry(const std::optional<core::ServiceEntry>& service) {
  Session& s = publics();
  const std::string line = s.zarn.text(14).substr(30);
  if (!service || !service->matches(launch_field(line, 1), launch_field(line, 2), launch_field(line, 3))) return;
  if (!s.disk().exists(s.pathik(7) + "GEXXUZIV.APP")) return;
  core::procedures().call("gexxuziv");
  if (!core::work_areas().used("uzivatel")) return;
  std::string rest;
  for (int f = 4; f <= 7; ++f) rest += "\t" + launch_field(line, f);
  const std::string z14 = s.zarn.text(14);
  s.zarn(14) = Value::character("ANN" + z14.substr(3, 27) + unscrambled(2, "kod") + "\t\t" + rest);
}

}  // namespace

std::string program_date() {
  const QFileInfo self(QCoreApplication::applicationFilePath());
  return self.lastModified().toString("yyyyMMdd").toStdString();
}

void zarninit(const std::string& line, core::InstallationSettings settings, const StartLocation& where) {
  Session& s = publics();
  set_environment();                                                       // 1
  prepare_window();                                                        // 2
  Launch launch{line, where.one_letter ? where.drive : std::string(), where.shell_path(), civil_today()};
  zarnpubl(s, settings.installation, launch);                              // 3
  core::apply_settings(s, settings);
  tables::set_scramble_shifts(settings.shifts);
  tables::register_table_functions();
  if (where.one_letter) s.disk().set_current_directory(where.shell_path());
  Installation inst = settings.installation;
  if (!launch_checks(inst, where)) return;
  launch.start_drive = s.disk().current_directory().substr(0, 2);
  create_start_publics(s, inst, launch);                                   // 4
  define_metrics(s.vars, measure_fonts());
  disky();                                                                 // 5
  core::run_context().settings.year_window = static_cast<int>(s.zarn.number(9));  // 6
  if (!pictures_present())                                                 // 7
    errors::zarn_err(errors::kReportAndEnd, t1250("chýba súbor obsahujúci ikonu alebo úvodný obraz"),
                     t1250("preinštalujte systém ZARNUC"));
  ui::AppWindow& w = start_window();                                       // 8
  w.set_icon_file(QString::fromStdString(s.disk().host_path(s.pathik(7) + "ZARN_1.ICO").string()));
  w.set_caption(ui::qs(caption_head(s.firmwork().substr(36, 5))));
  w.set_close_box(false);
  core::procedures().call("ar_02600", {Value::boolean(true)});             // 9
  core::procedures().call("ge_inst9", {Value::boolean(false), Value::boolean(true)});
  tables::set_exist_f(true);                                               // 10
  s.vars.set("uz_exist_f", Value::boolean(true));
  if (!tables::zarn_ot_("uzivatel").open()) return zarnkon_start();
  service_entry(settings.service);
  if (!has_active_user()) first_user();                                    // 11
  if (!running()) return;
  const std::optional<std::string> code = login();                         // 12
  if (!code) return zarnkon_start();
  s.zarn(8) = Value::character(pad(unscrambled(1, "meno"), 30));           // 13
  errors::set_starting(false);
  const uint32_t user = users().recno();
  disky1();                                                                // 14
  s.zarn(6) = Value::character(pad(*code, 8));
  const std::string firma = trim(s.firmwork().substr(36, 8)), work = trim(s.firmwork().substr(44, 8));
  w.set_caption(ui::qs(caption_head(s.firmwork().substr(52, 5)) + " \\ firma: " + firma +  // 15
                       " \\ work: " + work));
  w.set_sizable(true);
  core::run_context().settings.century = true;
  std::string entry;                                                       // 16
  if (tables::uzhladaj("uzivatel", 3, firma, work)) entry = unscrambled(1, "meno");
  core::work_areas().find("uzivatel")->go_to(user);
  firmwork_set_list_entry(s, entry);
  dajrgb(s.vars, s.disk(), s.pathik(4));                                   // 17
  core::procedures().call("ge_inst9", {Value::boolean(false), Value::boolean(false)});
  if (core::procedures().registered("ge_u260")) {
    s.vars.set("stara_fir", Value::character(""));
    s.vars.set("nfy", Value::character(firma));
    s.vars.set("p1", Value::character(s.pathik(1)));
    core::procedures().call("ge_u260", {Value::boolean(false), Value::boolean(true)});
    for (const char* name : {"stara_fir", "nfy", "p1"}) s.vars.release(name);
  }
  company_name();                                                          // 18
  if (!running()) return;
  app_euro(true, false);                                                   // 19
  if (!running()) return zarnkon_start();
  wo_obsad();                                                              // 20
  if (StartPublics(s).arfi()) mark_archive_list();                         // 21
  if (!running()) return;
  core::procedures().call("ar_02600");                                     // 22
  release_start_publics(s);
}

}  // namespace zarn::startup
