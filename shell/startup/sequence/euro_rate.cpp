#include "shell/startup/sequence/euro_rate.h"

#include <cctype>

#include "runtime/expr/value.h"

namespace zarn::startup {

EuroRate euro_defaults(int64_t today) {
  EuroRate r;
  // Five months before and sixteen months after the changeover of 1 January 2009, less a day.
  const bool dual = today >= expr::julian_day(2008, 8, 1) && today <= expr::julian_day(2010, 4, 30);
  r.type = dual ? 1 : 0;
  r.date = expr::julian_day(2009, 1, 1);
  return r;
}

EuroResult euro_rate(int64_t today, const std::optional<EuroSetting>& setting,
                     const std::optional<std::vector<DayRate>>& rates) {
  EuroResult out;
  out.rate = euro_defaults(today);
  if (setting) {
    out.rate.type = setting->pocit ? setting->typ_kurzu : 0;
    out.rate.rate = setting->pocit ? setting->k_euro : 1;
    out.rate.currency = setting->k_mena;
    out.rate.decimals = setting->k_desb;
    if (out.rate.type == 2) {
      const DayRate* todays = nullptr;
      const DayRate* latest = nullptr;
      static const std::vector<DayRate> kNone;
      for (const DayRate& d : rates ? *rates : kNone) {
        if (d.mena != setting->k_mena || d.dev_stred <= 0 || d.mnoz <= 0 || d.datum > today) continue;
        if (d.datum == today) todays = &d;
        else if (!latest || d.datum > latest->datum) latest = &d;
      }
      if (todays) {
        out.rate.rate = todays->dev_stred / todays->mnoz;
        out.rate.date = today;
      } else if (latest) {
        out.rate.type = 4;
        out.rate.rate = latest->dev_stred / latest->mnoz;
        out.rate.date = latest->datum;
        out.notice = RateNotice::kEarlierDay;
      } else {
        out.rate.type = 5;
        out.rate.rate = 1;
        out.notice = RateNotice::kNoRate;
      }
    }
  }
  if (out.rate.type > 0 && out.rate.rate <= 0) out.rate.rate = 1;
  if (out.rate.decimals < 0) out.rate.decimals = 0;
  return out;
}

WindowPosition parse_window_position(const std::string& line) {
  WindowPosition p;
  auto value_of = [&](const char* key) -> std::optional<int> {
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return std::nullopt;
    std::size_t i = at + 2;
    while (i < line.size() && line[i] == ' ') ++i;
    const bool minus = i < line.size() && line[i] == '-';
    if (minus) ++i;
    if (i >= line.size() || !std::isdigit(static_cast<unsigned char>(line[i]))) return std::nullopt;
    int v = 0;
    for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) && v < 100000; ++i) v = v * 10 + (line[i] - '0');
    return minus ? -v : v;
  };
  p.left = value_of("L:");
  p.top = value_of("T:");
  p.width = value_of("W:");
  p.height = value_of("H:");
  return p;
}

}  // namespace zarn::startup
