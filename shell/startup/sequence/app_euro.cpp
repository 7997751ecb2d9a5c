// app_euro over the company's tables, and the window position of the workspace.
#include <QGuiApplication>
#include <QScreen>

#include "runtime/dbf/table.h"
#include "runtime/ui/app_window.h"
#include "shell/core/procedures.h"
#include "shell/core/clock.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/dialogs/pause.h"
#include "shell/startup/sequence/euro_rate.h"
#include "shell/startup/sequence/small_file.h"
#include "shell/tables/opener.h"
#include "shell/tables/opener_state.h"
#include "shell/util/text.h"

namespace zarn::startup {
namespace {

enum class Opened { kOpen, kMissing, kFailed };

Opened open_table(std::string_view alias) {
  tables::set_exist_f(false);
  const tables::OpenResult r = tables::zarn_ot_(alias);
  if (r.open()) return Opened::kOpen;
  return r.outcome == tables::Outcome::kMissing ? Opened::kMissing : Opened::kFailed;
}

runtime::dbf::Table& table_of(std::string_view alias) { return core::work_areas().find(alias)->table(); }

std::optional<EuroSetting> last_setting() {
  runtime::dbf::Table& t = table_of("sk_euro");
  if (t.record_count() == 0) return std::nullopt;
  t.go_to(t.record_count());
  EuroSetting s;
  s.pocit = t.value("pocit").as_logical();
  s.typ_kurzu = static_cast<int>(t.value("typ_kurzu").as_number());
  s.k_euro = t.value("k_euro").as_number();
  s.k_mena = trim(t.value("k_mena").as_text());
  s.k_desb = static_cast<int>(t.value("k_desb").as_number());
  return s;
}

std::vector<DayRate> day_rates() {
  runtime::dbf::Table& t = table_of("valdev");
  std::vector<DayRate> out;
  for (uint32_t r = 1; r <= t.record_count(); ++r) {
    t.go_to(r);
    out.push_back({t.value("datum").day(), upper(trim(t.value("mena").as_text())), t.value("mnoz").as_number(),
                   t.value("dev_stred").as_number()});
  }
  return out;
}

std::string date_text(int64_t jd) {
  const expr::CivilDate d = expr::civil_from_julian(jd);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.month ? d.day : 0, d.month, d.year);
  return buf;
}

void notice(const EuroResult& r) {
  const std::string title = t1250("PREPOČET NA \"EURO\"");
  const std::string first = t1250("Máte nastavený prepočítavací kurz podľa kurzu NBS,");
  const std::string until = t1250("Zatiaľ, kým kurz nezadáte do kurz. lístka,");
  if (r.notice == RateNotice::kEarlierDay)
    mess_box(first, t1250("ale kurz pre ") + r.rate.currency + t1250(" pre dnešný deň nemáte zadaný."), "", until,
             t1250("použije sa kurz zo dňa ") + date_text(r.rate.date) + ".", "", 64, title);
  else if (r.notice == RateNotice::kNoRate)
    mess_box(first, t1250("ale kurz pre ") + r.rate.currency + t1250(" v tomto kalendárnom roku"),
             t1250("nemáte ešte vôbec zadaný."), until, t1250("použije sa kurz 1."), "", 64, title);
}

void store(const EuroRate& r) {
  auto& z = publics().zarn;
  z(16) = Value::numeric(r.type);
  z(17) = Value::numeric(r.rate);
  z(18) = Value::date(r.date);
  z(19) = Value::character(r.currency);
  z(20) = Value::numeric(r.decimals);
}

void end_the_start() {
  Value& state = publics().zarn(2);
  state.set_number(-std::abs(state.number));
}

void apply_window_position() {
  const auto text = read_small_file(publics().pathik(4) + "GE_POZIC.TXT");
  ui::AppWindow* w = ui::AppWindow::instance();
  if (!text || !w) return;
  const WindowPosition p = parse_window_position(text->substr(0, text->find('\n')));
  if (!p.left && !p.top && !p.width && !p.height) return;
  if (w->isMaximized()) w->showNormal();
  QRect g = w->geometry();
  if (p.width && *p.width > 0) g.setWidth(*p.width);
  if (p.height && *p.height > 0) g.setHeight(*p.height);
  if (p.left) g.moveLeft(*p.left);
  if (p.top) g.moveTop(*p.top);
  w->setGeometry(g);
}

}  // namespace

void app_euro(bool upoz, bool arch) {
  if (arch) core::procedures().call("upozarch");
  else if (upoz) apply_window_position();
  const int64_t today = core::today();
  std::optional<EuroSetting> setting;
  std::optional<std::vector<DayRate>> rates;
  bool fail = false;
  const Opened euro = open_table("sk_euro");
  dialogs::zadrz();
  if (euro == Opened::kOpen) {
    setting = last_setting();
    tables::close_table("sk_euro");
    if (setting && setting->pocit && setting->typ_kurzu == 2) {
      const Opened list = open_table("valdev");
      if (list == Opened::kOpen) {
        rates = day_rates();
        tables::close_table("valdev");
      }
      fail = list == Opened::kFailed;
    }
  } else {
    fail = euro == Opened::kFailed;
  }
  EuroResult r = euro_rate(today, setting, fail && euro == Opened::kOpen ? std::optional<std::vector<DayRate>>{} : rates);
  if (fail && euro == Opened::kOpen) {
    r.rate.type = 5;
    r.rate.rate = 1;
    r.notice = RateNotice::kNone;
  }
  store(r.rate);
  if (upoz && !fail) notice(r);
  if (upoz && fail) end_the_start();
}

}  // namespace zarn::startup
