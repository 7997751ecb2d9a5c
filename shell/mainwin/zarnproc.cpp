#include "shell/mainwin/zarnproc.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCloseEvent>
#include <QFileInfo>
#include <QPointer>
#include <array>

#include "runtime/dbf/table.h"
#include "runtime/error/runtime_error.h"
#include "runtime/ui/app_window.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/transcript.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/clipboard.h"
#include "shell/core/clock.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/dialogs/pause.h"
#include "shell/mainwin/module_interface.h"
#include "shell/mainwin/zarn_menu.h"
#include "shell/startup/sequence/euro_rate.h"
#include "shell/startup/sequence/archive_reminder.h"
#include "shell/startup/sequence/start_window.h"
#include "shell/startup/sequence/zarninit.h"
#include "shell/startup/zarnpubl.h"
#include "shell/tables/files.h"
#include "shell/tables/opener.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/tesklock.h"
#include "shell/tables/uzhladaj.h"
#include "shell/tables/user_table.h"
#include "shell/util/colours.h"
#include "shell/util/dates.h"
#include "shell/util/text.h"
#include "shell/util/titles.h"

namespace zarn::mainwin {
namespace {

const char* const kTitle = "systém ZARNUC: správa o chybe";
constexpr int kStop = 16;
// Help selection: the procedure nastav of the help program.
constexpr std::string_view kNastav = "help_pdf.nastav";
constexpr int kMaxOpenTries = 20;

// The modules the shell knows by name, in the order of their letters in zarn(15).
constexpr std::array<const char*, 8> kNamed = {"ZARNUC", "ZARNJU", "ZARNMY", "ZARNJA",
                                               "ZARNFI", "ZARNWO", "ZARNAR", "RAZOVI"};

Session& s() { return publics(); }
std::string t(const char* utf8) { return t1250(utf8); }

void error_box(const std::string& l1, const std::string& l2, const std::string& l3 = {}, int code = kStop) {
  mess_box(l1, l2, l3, "", "", "", code, t(kTitle));
}

bool app_exists(const std::string& name) { return s().disk().exists(s().pathik(7) + upper(name) + ".APP"); }

QString host_of(const std::string& shell) {
  return shell.empty() ? QString() : QString::fromStdString(s().disk().host_path(shell).string());
}

QColor colour_public(const char* name, QColor fallback) {
  const Value* v = s().vars.find(name) ? &s().vars.find(name)->value : nullptr;
  if (!v || v->type != expr::Type::kNumeric) return fallback;
  const long n = static_cast<long>(v->number);
  return QColor(static_cast<int>(n & 255), static_cast<int>((n >> 8) & 255), static_cast<int>((n >> 16) & 255));
}

std::string firma() { return trim(s().firmwork().substr(36, 8)); }
std::string work() { return trim(s().firmwork().substr(44, 8)); }
std::string version() { return s().firmwork().substr(52, 5); }
std::string drive() { return s().disk().current_directory().substr(0, 2); }

std::string file_date(const std::string& shell) {
  if (!s().disk().exists(shell)) return "";
  return QFileInfo(host_of(shell)).lastModified().toString("yyyyMMdd").toStdString();
}

std::string launch_line() {
  const std::string& z14 = s().zarn(14).text;
  return z14.size() > 30 ? z14.substr(30) : std::string();
}

// The user's rights column of `module` from the user table; nothing when the table has no such
// column; 90 x "N" when it cannot be opened, which `opened` tells apart.
std::optional<std::string> rights_column(const std::string& module, bool* opened = nullptr) {
  tables::set_exist_f(true);
  const bool open = tables::zarn_ot_("uzivatel").open();
  if (opened) *opened = open;
  if (!open) return std::string(90, 'N');
  runtime::dbf::Table& u = core::work_areas().find("uzivatel")->table();
  std::optional<std::string> out;
  if (u.field_index(lower(module)) >= 0 && tables::uzhladaj("uzivatel", 1, trim(s().zarn(6).text)))
    out = pad(u.value(lower(module)).as_text(), 90);
  else if (u.field_index(lower(module)) >= 0)
    out = std::string(90, 'N');
  tables::close_table("uzivatel");
  return out;
}

void module_environment() {
  ui::KeyTrap::instance().map().clear_all();
  expr::Settings& e = core::run_context().settings;
  e.exact = false;
  e.century = false;
}

void shell_environment() {
  expr::Settings& e = core::run_context().settings;
  e.exact = true;
  e.century = true;
}

void module_caption(const std::string& name, const std::string& file) {
  startup::start_window().set_caption(ui::qs(rozt_naz(name, 1) + " v" + version() + " [" + file_date(file) +
                                             "] [disk:" + drive() + "]" + " \\ firma: " + firma() +
                                             " \\ work: " + work()));
}

// Runs the main procedure of a module file; codes of files named "zarn" + code.
void run_application(const std::string& name) {
  const std::string up = upper(name);
  if (up.rfind("ZARN", 0) == 0 && up.size() > 4) run_module(up.substr(4));
  else core::procedures().call(lower(name));
}

// The application window's place. The start maximizes it; one that is not shown, or that the
// window manager has not sized yet, stands for the screen's available area.
QRect application_area() {
  ui::AppWindow& app = startup::start_window();
  if (QGuiApplication::primaryScreen()) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (!app.isVisible() || app.width() < screen.width() / 2) return screen;
  }
  return app.geometry();
}

// The window while zarnproc runs it.
QPointer<ZarnMenu> g_menu;

// The journal record of this run.
void journal_record() {
  tables::set_exist_f(true);
  if (!tables::zarn_ot_("uzivjour").open()) return;
  runtime::dbf::Table& j = core::work_areas().find("uzivjour")->table();
  if (tables::tesklock(true, "uzivjour")) {
    double highest = 0;
    for (uint32_t r = 1; r <= j.record_count(); ++r) {
      j.go_to(r);
      highest = std::max(highest, j.value("n_cislo").as_number());
    }
    const double number = highest + 1;
    using V = runtime::dbf::Value;
    j.append_blank();
    j.replace(j.field_index("n_verz"), V::number(2.60));
    j.replace(j.field_index("n_cislo"), V::number(number));
    j.replace(j.field_index("dat_spus"), V::date(static_cast<int32_t>(core::today())));
    j.replace(j.field_index("cas_spus"), V::text(tables::audit_time()));
    j.replace(j.field_index("firma"), V::text(firma()));
    j.replace(j.field_index("work"), V::text(work()));
    j.replace(j.field_index("kodik"), V::text(s().zarn(6).text));
    j.unlock_all();
    s().zarn(22) = Value::numeric(number);
  }
  tables::close_table("uzivjour");
}

void tile_click(Commen& tile) {
  const std::string name = tile.record.nazov_modu;
  if (name == kExitTile) {
    QCoreApplication::exit(0);
    return;
  }
  // The help tile: the main window's help without a topic, the list of the handbooks.
  if (name.rfind("ZARN", 0) != 0) {
    core::procedures().call("help_pdf");
    if (g_menu) g_menu->bind_keys();
    return;
  }
  // Workspace occupancy.
  const std::string z7 = s().zarn.text(7);
  if (z7[1] == 'A' && (z7[0] == 'W' || z7[0] == 'C')) {
    const std::string l2 = t("popis chyby: váš pracovný work je už obsadený"), l3 = t("doporučenie: skúste pracovať v inom WORK-u");
    if (z7[0] == 'W') {
      error_box(t("chyba číslo: 9999"), l2, l3, 64);
    } else if (name == "ZARNFI" || name == "ZARNWO") {
      if (mess_box(t("chyba číslo: 9999"), l2, l3, "", "", "", 1 + 48, t(kTitle)) != 1) return;
    } else {
      error_box(t("chyba číslo: 0"), l2, l3);
      return;
    }
  }
  // A user table that cannot be opened (its error was reported) ends the shell: no module runs
  // on rights nobody read.
  bool opened = false;
  const std::optional<std::string> rights = rights_column(name, &opened);
  if (!opened) {
    QCoreApplication::exit(0);
    return;
  }
  s().zarnprivc() = rights.value_or(std::string(90, 'N'));
  s().zarnprivd() = s().zarnprivc();
  const std::string file = s().pathik(7) + name + ".APP";
  module_caption(name, file);
  if (g_menu) g_menu->hide();
  module_environment();
  startup::app_euro(false, false);
  core::procedures().call(kNastav, {Value::character(name.substr(name.size() - 2)), Value::boolean(true)});
  run_application(name);
  shell_environment();
  ui::KeyTrap::instance().map().clear_all();
  navrat(name == "RAZOVI" || name == "ZARNFI" || name == "ZARNWO");
}

struct Counts {
  std::array<int, 4> columns{};
  int largest() const { return std::max({columns[0], columns[1], columns[3]}); }
};

// Steps 2 and 3: which bookkeeping modules and the company and work modules are installed, and
// the company's mask. False when the company table is there but cannot be opened.
bool module_files() {
  for (int i = 0; i < 6; ++i) s().zarn.put(15, static_cast<std::size_t>(i + 1), app_exists(kNamed[static_cast<std::size_t>(i)]) ? "A" : "N");
  tables::set_exist_f(false);
  const tables::OpenResult r = tables::zarn_ot_("geexpimp");
  if (r.outcome == tables::Outcome::kMissing) return true;
  if (!r.open()) {
    error_box(t("chyba číslo: 0"), t("popis chyby: chyba pri otváraní súboru GEEXPIMP.DBF."));
    return false;
  }
  runtime::dbf::Table& g = core::work_areas().find("geexpimp")->table();
  if (g.record_count() > 0) {
    g.go_to(1);
    const int mask = static_cast<int>(g.value("por_max").as_number());
    for (int i = 0; i < 4; ++i)
      s().zarn.put(15, static_cast<std::size_t>(i + 1),
                   (mask & (1 << i)) && app_exists(kNamed[static_cast<std::size_t>(i)]) ? "A" : "N");
  }
  tables::close_table("geexpimp");
  return true;
}

// Step 4: the module definition table, tried again while it is busy.
std::optional<std::vector<ModuleRecord>> read_modules(int& tries, bool& missing) {
  tables::OpenResult r;
  for (tries = 1; tries <= kMaxOpenTries; ++tries) {
    tables::set_exist_f(false);
    r = tables::zarn_ot_("zarnmods");
    if (r.open() || r.outcome == tables::Outcome::kMissing) break;
    if (r.error != 108 && r.error != 109 && r.error != 1705) break;
  }
  missing = r.outcome == tables::Outcome::kMissing;
  if (!r.open()) return std::nullopt;
  runtime::workarea::WorkArea& a = *core::work_areas().find("zarnmods");
  std::vector<ModuleRecord> out;
  for (a.go_top(); !a.eof(); a.skip()) {
    runtime::dbf::Table& m = a.table();
    out.push_back({static_cast<int>(m.value("cislo_modu").as_number()), upper(trim(m.value("nazov_modu").as_text())),
                   static_cast<int>(m.value("win_porad").as_number()), trim(m.value("popis_modu").as_text()),
                   trim(m.value("win_naz").as_text()), trim(m.value("win_oznac").as_text())});
  }
  tables::close_table("zarnmods");
  return out;
}

bool allowed(int number) {
  const std::string& p = s().zarnprivc();
  return number >= 1 && static_cast<std::size_t>(number) <= p.size() && p[static_cast<std::size_t>(number - 1)] == 'A';
}

// Step 6: rights columns of the allowed modules; counts of the allowed tiles per column. False
// when the user table is gone afterwards.
bool rights_columns(const std::vector<ModuleRecord>& records, Counts& counts, std::array<bool, 8>& listed) {
  for (const ModuleRecord& r : records) {
    if (r.cislo_modu < 1 || r.cislo_modu > kModules || !app_exists(r.nazov_modu)) continue;
    for (std::size_t i = 0; i < kNamed.size(); ++i)
      if (r.nazov_modu == kNamed[i] && (i < 6 || allowed(r.cislo_modu))) listed[i] = true;
    if (!allowed(r.cislo_modu)) continue;
    if (!core::work_areas().used("uzivatel")) {
      tables::set_exist_f(true);
      tables::zarn_ot_("uzivatel");
    }
    auto* users = core::work_areas().find("uzivatel");
    if (users && users->table().field_index(lower(r.nazov_modu)) < 0) tables::add_user_column(lower(r.nazov_modu), 100, 'C', 90);
    if (!core::work_areas().used("uzivatel")) return false;
    ++counts.columns[static_cast<std::size_t>(column_of(r.win_porad))];
  }
  return true;
}

void availability(const std::array<bool, 8>& listed) {
  for (std::size_t i = 0; i < 4; ++i)
    if (!listed[i]) s().zarn.put(15, i + 1, "X");
  for (std::size_t i = 4; i < 6; ++i) s().zarn.put(15, i + 1, listed[i] ? "A" : "X");
  if (!listed[6]) s().zarn.put(15, 7, "X");
  s().zarn.put(15, 8, listed[7] ? "A" : "X");
}

bool help_available() { return core::procedures().registered("help_pdf"); }

// The company labels: the company code and the name of its list entry.
std::string list_entry_name() { return trim(s().firmwork().size() > 75 ? s().firmwork().substr(75, 30) : ""); }

std::unique_ptr<ZarnMenu> build_window(const std::vector<ModuleRecord>& records, const Counts& counts) {
  MenuLook look;
  const std::string maska = tables::existsub("maska"), header = tables::existsub("menu_zahlavie");
  look.picture_mode = !maska.empty();
  look.help_picture = host_of(maska);
  look.header_picture = host_of(header);
  look.background = look.picture_mode ? QColor(Qt::white) : colour_public("fr04rgb", QColor(Qt::white));
  look.frame_colour = colour_public("fr13rgb", QColor(0, 128, 255));
  look.label_colour = colour_public("fr05rgb", QColor(0, 0, 128));
  look.company_labels = app_exists("ZARNFI");
  look.company_code = ui::qs(firma());
  look.company_name = ui::qs(list_entry_name());
  look.help = help_available();
  auto w = std::make_unique<ZarnMenu>(look);
  w->setWindowTitle(ui::qs(menu_caption()));
  const QString icon = host_of(s().pathik(7) + "ZARN_1.ICO");
  if (!icon.isEmpty()) w->setWindowIcon(QIcon(icon));
  const QRect app = application_area();
  const int row = QFontMetrics(startup::start_window().font()).height() * 5 / 4;
  w->move(app.topLeft());
  w->resize(std::max(622, app.width() - 8), std::max(460, app.height() - row));
  std::vector<ModuleRecord> shown = shown_tiles(records, s().zarnprivc(), app_exists, look.help);
  w->add_tiles(
      shown,
      [&](const ModuleRecord& r) -> QString {
        if (!look.picture_mode) return {};
        const std::string p = tables::existsub(r.cislo_modu == -1 ? std::string("pomoc") : lower(r.nazov_modu));
        return host_of(p);
      },
      counts.largest());
  // The four bookkeeping tiles are enabled by their letters.
  for (Commen* tile : w->tiles())
    for (std::size_t i = 0; i < 4; ++i)
      if (tile->record.nazov_modu == kNamed[i]) tile->setEnabled(s().zarn.text(15)[i] == 'A');
  w->on_click = tile_click;
  // The help picture and label: first aid and contacts, then a pause of a second before the
  // main window takes keys again.
  w->on_help = [] {
    core::procedures().call("help_pdf", {Value::numeric(22001)});
    dialogs::zadrz(1.0);
    if (g_menu) g_menu->bind_keys();
  };
  return w;
}

// A close box of the main window stops the event processing as the exit tile does.
class CloseFilter : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      event->ignore();
      QCoreApplication::exit(0);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

// The fallback path of a start with a module when the module table cannot be read.
void fallback(const std::string& module, const std::string& company) {
  ui::wait_window(ui::rejected_note(QString::fromUtf8("súbor ZARNMODS.PAR sa neotvoril")));
  for (std::size_t i = 0; i < 4; ++i)
    if (!app_exists(kNamed[i])) s().zarn.put(15, i + 1, "X");
  for (std::size_t i = 4; i < 6; ++i) s().zarn.put(15, i + 1, app_exists(kNamed[i]) ? "A" : "X");
  s().zarn.put(15, 8, app_exists("RAZOVI") ? "A" : "X");
  if (!app_exists("ZARNAR")) s().zarn.put(15, 7, "X");
  std::string cltx;
  if (!company.empty()) cltx = zmenfir(company, false);
  else if (s().zarn.text(7)[2] == 'X') cltx = zmenwor(false);
  if (cltx.empty()) spustapp(module, false);
}

}  // namespace

std::string menu_caption() {
  return t("HLAVNÉ MENU  \\  systémový dátum: ") + date_text_long(core::today());
}

void kon() {
  error_box(t("chyba číslo: 0"), t("popis chyby: chyba v súbore ZARNMODS.PAR"), t("doporučenie: skúste preinštalovať systém"));
}

void zarnproc() {
  core::procedures().call(kNastav, {Value::character("HELP"), Value::boolean(true)});   // 1
  if (!module_files()) return;                                                           // 2, 3
  const std::string line = launch_line();
  const std::string module = launch_field(line, 2), company = launch_field(line, 3);
  int tries = 0;
  bool missing = false;
  const std::optional<std::vector<ModuleRecord>> records = read_modules(tries, missing);  // 4
  if (!records) {
    if (!module.empty()) return fallback(module, company);
    if (missing)
      error_box(t("chyba číslo: 0"), t("popis chyby: neexistuje súbor ZARNMODS.PAR"), t("doporučenie: skúste preinštalovať systém"));
    else
      error_box(t("Súbor ZARNMODS.PAR sa ani opakovane nepodarilo otvoriť."), t("Počet pokusov: ") + std::to_string(tries));
    return;
  }
  if (!valid_modules(*records)) return kon();                                            // 5
  Counts counts;
  std::array<bool, 8> listed{};
  if (!rights_columns(*records, counts, listed)) return kon();                           // 6
  availability(listed);                                                                   // 7
  std::unique_ptr<ZarnMenu> w = build_window(*records, counts);                           // 8-12
  g_menu = w.get();
  ui::KeyTrap::instance().map().clear_all();                                              // 13
  journal_record();                                                                       // 14
  tables::close_all_tables();                                                             // 15
  CloseFilter close_box;
  w->installEventFilter(&close_box);
  w->show();
  ui::transcript_form(*w);
  if (!module.empty() || !company.empty()) {                                              // 16 (launch)
    w->hide();
    std::string cltx;
    if (!company.empty()) cltx = zmenfir(company, true);
    else if (s().zarn.text(7)[2] == 'X') cltx = zmenwor(true);
    core::procedures().call(kNastav, {Value::character("HELP"), Value::boolean(true)});
    s().zarn.put(7, 3, "NNN");
    if (!cltx.empty()) return;
    if (!module.empty()) return spustapp(module, true);
    navrat(false);
  }
  startup::upozarch();
  if (Commen* exit = w->exit_tile()) exit->setFocus(Qt::OtherFocusReason);
  ui::run_event_loop();
  g_menu = nullptr;
}

void navrat(bool colours) {
  if (colours) dajrgb(s().vars, s().disk(), s().pathik(4));
  startup::start_window().set_caption(ui::qs(t("SYSTÉM  Z A R N U C \\  v") + version() + " [" +
                                             startup::program_date() + "]" + " \\ firma: " + firma() +
                                             " \\ work: " + work()));
  if (!g_menu) return;
  const QRect app = application_area();
  g_menu->resize(std::max(632, app.width() - 8), std::max(457, app.height() - 23));
  g_menu->setWindowTitle(ui::qs(menu_caption()));
  g_menu->show();
  core::procedures().call(kNastav, {Value::character("HELP"), Value::boolean(true)});
  g_menu->zmencom();
  g_menu->bind_keys();
  if (Commen* exit = g_menu->exit_tile()) exit->setFocus(Qt::OtherFocusReason);
  ui::clear_typeahead();
}

void spustapp(const std::string& lamdl, bool modp) {
  const std::string name = upper(lamdl.find('.') == std::string::npos ? lamdl : lamdl.substr(0, lamdl.find('.')));
  const std::string file = s().pathik(7) + upper(lamdl.find('.') == std::string::npos ? lamdl + ".APP" : lamdl);
  if (!s().disk().exists(file)) {
    mess_box(t("chyba číslo: 0"), t("popis chyby: zlý druhý parameter pri spúšťaní systému."), name,
             t("doporučenie: skúste spustiť ešte raz s opraveným parametrom."), "", "", kStop, t(kTitle));
    return;
  }
  bool refused = false;
  std::optional<std::string> rights = rights_column(name);
  if (!rights) {
    static const std::array<const char*, 13> kOwn = {"UC", "FA", "EM", "IM", "CA", "MY", "FI",
                                                     "WO", "PO", "JA", "JU", "AR", "GE"};
    const bool own = name.size() == 6 && name.rfind("ZARN", 0) == 0 &&
                     std::find(kOwn.begin(), kOwn.end(), name.substr(4)) != kOwn.end();
    if (own) {
      refused = true;
      mess_box(t("Najskôr sa riadne prihláste"), t("do systému ZARNUC-u."), "", "", "", "", kStop, t(kTitle));
    } else {
      rights = std::string(90, 'A');
      s().zarn.put(14, 2, "X");
    }
  }
  s().zarnprivc() = rights.value_or(std::string(90, 'N'));
  s().zarnprivd() = s().zarnprivc();
  module_caption(name, file);
  if (modp && g_menu) g_menu->hide();
  module_environment();
  if (!refused) {
    startup::app_euro(false, false);
    const std::string help = name.rfind("ZARN", 0) == 0 ? name.substr(name.size() - 2) : ".\\";
    core::procedures().call(kNastav, {Value::character(help), Value::boolean(true)});
    core::set_clipboard_text(launch_line());
    run_application(name);
  }
  shell_environment();
  if (modp) navrat(name == "RAZOVI");
}

std::string zmenfir(const std::string& lafir, bool cit) {
  const bool available = cit ? s().zarn.text(15)[4] == 'A' : app_exists("ZARNFI");
  if (!available) {
    mess_box(t("chyba číslo: 0"), t("popis chyby: zlý tretí parameter pri spúšťaní systému."), "",
             t("Prípadne pozrite na privilégium na prístup do modulu WIN ZARNFI."), "", "", kStop, t(kTitle));
    return "X";
  }
  const std::optional<std::string> rights = rights_column("ZARNFI");
  if (!rights) {
    mess_box(t("Najskôr sa riadne prihláste"), t("do systému ZARNUC-u."), "", "", "", "", kStop, t(kTitle));
    return "E";
  }
  s().zarnprivc() = *rights;
  run_module("FI");
  (void)lafir;  // the company module takes its company from the launch line (upper case, 8 characters)
  return "";
}

std::string zmenwor(bool cit) {
  const bool available = cit ? s().zarn.text(15)[5] == 'A' : app_exists("ZARNWO");
  if (!available) {
    mess_box(t("Nemáte privilégium na prístup do modulu WIN ZARNWO."), "",
             t("A zároveň ste zadali nového užívateľa parametrom."), "", "", "", kStop, t(kTitle));
    return "X";
  }
  const std::optional<std::string> rights = rights_column("ZARNWO");
  if (!rights) {
    mess_box(t("Najskôr sa riadne prihláste"), t("do systému ZARNUC-u."), "", "", "", "", kStop, t(kTitle));
    return "E";
  }
  s().zarnprivc() = *rights;
  run_module("WO");
  return "";
}

void install_main_window() {
  core::procedures().add("zarnproc", [] { zarnproc(); });
}

}  // namespace zarn::mainwin
