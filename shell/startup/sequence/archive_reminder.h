// The archive reminder: when the company's last archive is older than the set number of days,
// the user is told so and the archive module is offered or started.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zarn::startup {

// "deň", "dni" or "dní" after a number (code page 1250).
std::string day_word(int64_t n);

// One record of the archive log.
struct ArchiveRun {
  std::string mod_ar;
  int rok_od = 0, rok_do = 0;
  int64_t cas_od = 0;  // Julian day of the start
  bool bat = false;
  std::string stav_ar;
};

// What the reminder shows: nothing, the box of an overdue archive, or the box that names a
// partial archive more recent than the last full one.
enum class Reminder { kNone, kOverdue, kPartialNewer };

struct ReminderFacts {
  int64_t today = 0;
  int period = 10;         // days
  int64_t entry = 0;       // the company's date of entry
  std::optional<std::vector<ArchiveRun>> log;  // nothing: the log file does not exist
};
struct ReminderResult {
  Reminder reminder = Reminder::kNone;
  int64_t last_any = 0;  // the last archive of any kind (the partial box names its age)
};
ReminderResult archive_reminder(const ReminderFacts& facts);

// The years the archive covers: from the previous year to this one, or to the next one when
// the fiscal year began in a later month already, or when the payroll module is there in a
// December after 1 February 2021.
struct ArchiveYears {
  int first = 0, last = 0;
};
ArchiveYears archive_years(int64_t today, int uctobd_mes, int uctobd_rok, bool payroll);

// upozarch and archiv, on the publics and tables of the run.
void upozarch();
void archiv(std::optional<bool> ako, int period, int64_t last_any);

}  // namespace zarn::startup
