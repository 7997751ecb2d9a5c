#include "shell/startup/sequence/disky.h"

#include <QGuiApplication>
#include <QScreen>
#include <chrono>

#include "runtime/dbf/table.h"
#include "runtime/ui/app_window.h"
#include "shell/core/clock.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/errors/zarn_err.h"
#include "shell/startup/paths.h"
#include "shell/startup/sequence/small_file.h"
#include "shell/startup/sequence/zarntxtw.h"
#include "shell/startup/zarnpubl.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/uzhladaj.h"
#include "shell/util/scramble.h"
#include "shell/util/text.h"

namespace zarn::startup {
namespace {

std::string first_letter(const std::optional<std::string>& v) {
  return v && !v->empty() ? upper(v->substr(0, 1)) : std::string();
}

int current_year() {
  return expr::civil_from_julian(core::today()).year;
}

// The keyed lines of the system directory's settings file, as the publics hold them.
std::string apply_installation_settings(Session& s, const Zarntxtw& t) {
  StartPublics start(s);
  if (first_letter(t.priv) == "N") start.defpriv() = "N";
  if (t.fi07) start.set_jazyky(first_letter(t.fi07) == "*");
  if (t.work && s.zarn.logical(5)) {
    const std::string w = first_letter(t.work);
    s.zarn.put(7, 1, w == "W" ? "W" : (w == "C" || w == "K") ? "C" : "I");
  }
  if (t.auid) s.zarn.put(7, 3, first_letter(t.auid) == "X" ? "A" : "N");
  if (t.afrm) s.zarn.put(7, 4, first_letter(t.afrm) == "+" ? "A" : "N");
  if (t.awrk) s.zarn.put(7, 5, first_letter(t.awrk) == "+" ? "A" : "N");
  if (t.akcf) s.zarn.put(7, 6, pad(trim(*t.akcf).substr(0, 20), 20));
  if (t.uctf) s.zarn.put(7, 26, pad(trim(*t.uctf).substr(0, 15), 15));
  if (t.exuc) s.zarn.put(7, 41, pad(t.exuc->substr(0, 4), 5));
  if (t.roky) {
    const std::string digits = trim(*t.roky).substr(0, 4);
    int year = 0;
    for (char c : digits) year = c >= '0' && c <= '9' ? year * 10 + (c - '0') : year;
    const int lowest = current_year() - 90;
    s.zarn(9) = Value::numeric(std::min(2000, std::max(lowest, year)));
  }
  if (t.arfi) start.set_arfi(true);
  return t.dsky.value_or("") + std::string(kPathSlots, '*');
}

}  // namespace

void apply_scrn(const std::string& value) {
  const auto g = parse_scrn(value);
  ui::AppWindow* w = ui::AppWindow::instance();
  if (!g || !w) return;
  if (w->isMaximized()) w->showNormal();
  QRect r = w->geometry();
  if (g->width && *g->width > 0) r.setWidth(*g->width);
  if (g->height && *g->height > 0) r.setHeight(*g->height);
  const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (screen) r.moveCenter(screen->availableGeometry().center());
  if (g->left) r.moveLeft(r.left() + *g->left);
  if (g->top) r.moveTop(r.top() + *g->top);
  w->setGeometry(r);
}

void disky() {
  Session& s = publics();
  const auto text = read_small_file(s.zarn.text(10) + "ZARNTXTW.PAR");
  const Zarntxtw settings = text ? parse_zarntxtw(*text) : Zarntxtw{};
  const std::string dsky = apply_installation_settings(s, settings);
  StartPublics start(s);
  const std::string drive = s.disk().current_directory().substr(0, 2);
  start.set_starty(build_starty(dsky, drive, start.teskdir()));
  build_installation_paths(s);
  for (int slot : {0, 6, 7, 10})
    if (!s.disk().is_directory(s.pathik(slot))) return chybaadr(s.pathik(slot), 0);
  for (const std::string& scrn : settings.scrn) apply_scrn(scrn);
  s.disk().set_current_directory(s.pathik(7));
}

void chybaadr(const std::string& cesta, int ce) {
  const std::string net = publics().zarn.logical(5) ? t1250("je zapnutá sieť, a či ") : std::string();
  errors::zarn_err(ce, t1250("chýba adresár ") + upper(cesta), t1250("zistite, či ") + net + t1250("niekto nemazal adresáre"));
}

void disky1() {
  Session& s = publics();
  runtime::dbf::Table& users = core::work_areas().find("uzivatel")->table();
  const int cp = users.code_page() ? users.code_page() : 1250;
  const auto& shifts = tables::scramble_shifts();
  const std::string firma = upper(trim(odhes(users.raw(users.field_index("firma")), 4, cp, shifts)));
  const std::string work = upper(trim(odhes(users.raw(users.field_index("work")), 5, cp, shifts)));
  const std::string kod = trim(odhes(users.raw(users.field_index("kod")), 2, cp, shifts));
  const uint32_t user_record = users.recno();
  s.zarnprivc() = users.value("privilegia").as_text();

  if (!tables::uzhladaj("uzivatel", 2, firma)) {
    const bool shelved = tables::uzhladaj("uzivatel", 4, firma);
    errors::zarn_err(errors::kReportAndEnd,
                     t1250("firma ") + firma + t1250(shelved ? ", do ktorej sa prihlasujete, je odložená"
                                                             : ", do ktorej sa prihlasujete, je zmazaná"),
                     t1250("prihláste sa iným kódom"));
    return;
  }
  if (!tables::uzhladaj("uzivatel", 3, firma, work)) {
    const bool shelved = tables::uzhladaj("uzivatel", 5, firma, work);
    errors::zarn_err(errors::kReportAndEnd,
                     t1250("work ") + work + t1250(shelved ? ", do ktorého sa prihlasujete, je odložený"
                                                           : ", do ktorého sa prihlasujete, je zmazaný"),
                     t1250("prihláste sa iným kódom"));
    return;
  }
  core::work_areas().find("uzivatel")->go_to(user_record);
  (void)kod;

  firmwork_set_company_work(s, firma, work);
  build_company_paths(s, firma, work);

  const std::string& z7 = s.zarn.text(7);
  const bool company_given = !trim(launch_field(s.zarn.text(14).substr(30), 3)).empty();
  if (at(z7, 3) != "X" && at(z7, 4) != "A" && !company_given) {
    runtime::disk::Disk& disk = s.disk();
    auto module_file = [&](const char* name) { return disk.exists(s.pathik(7) + name); };
    auto test = [&](int slot, int code) {
      if (!disk.is_directory(s.pathik(slot))) chybaadr(s.pathik(slot), code);
    };
    const int data_code = module_file("ZARNFI.APP") ? errors::kReportAndGoOn : 0;
    for (int slot : {1, 2, 3}) test(slot, data_code);
    test(8, errors::kReportAndGoOn);
    if (module_file("ZARNFA.APP")) test(5, errors::kReportAndGoOn);
    if (module_file("ZARNPH.APP")) test(11, errors::kReportAndGoOn);
    test(4, errors::kReportAndGoOn);
  }
  if (const auto text = read_small_file(s.pathik(4) + "ZARNTXTW.PAR")) {
    const Zarntxtw own = parse_zarntxtw(*text);
    if (!own.scrn.empty()) apply_scrn(own.scrn.front());
  }
}

}  // namespace zarn::startup
