// The euro conversion of a company: the last sk_euro record's setting and, for conversion by the
// central bank's rates, the rate of the day from the year's rate list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zarn::startup {

// The last record of sk_euro.
struct EuroSetting {
  bool pocit = false;
  int typ_kurzu = 0;
  double k_euro = 0;
  std::string k_mena;
  int k_desb = 0;
};

// One record of valdev.
struct DayRate {
  int64_t datum = 0;  // Julian day
  std::string mena;
  double mnoz = 0;
  double dev_stred = 0;
};

// zarn(16) .. zarn(20).
struct EuroRate {
  int type = 0;
  double rate = 30.1260;
  int64_t date = 0;
  std::string currency = "EUR";
  int decimals = 2;
  bool operator==(const EuroRate&) const = default;
};

// What the rate list gave, for the notices.
enum class RateNotice { kNone, kEarlierDay, kNoRate };

struct EuroResult {
  EuroRate rate;
  RateNotice notice = RateNotice::kNone;
};

// The defaults of a company without a setting on `today`.
EuroRate euro_defaults(int64_t today);

// setting: the last record, or nothing for a missing or empty table. rates: the year's list, or
// nothing when it is missing. A rate counts only with dev_stred and mnoz above 0, today's as well.
EuroResult euro_rate(int64_t today, const std::optional<EuroSetting>& setting,
                     const std::optional<std::vector<DayRate>>& rates);

// app_euro(upoz, arch): the company's rate into zarn(16) .. zarn(20); at start (upoz) also the
// window position from the workspace and the notices; a table that is there but cannot be
// opened then ends the start (zarn(2) negated).
void app_euro(bool upoz, bool arch);

// The window position file "ge_pozic.txt": L:, T:, W:, H: on its first line.
struct WindowPosition {
  std::optional<int> left, top, width, height;
};
WindowPosition parse_window_position(const std::string& first_line);

}  // namespace zarn::startup
