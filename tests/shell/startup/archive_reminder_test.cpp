// The archive reminder's rules as tables: the day words, when the reminder shows which box, and
// the years the archive covers.
#include <gtest/gtest.h>

#include "runtime/expr/value.h"
#include "shell/startup/sequence/archive_reminder.h"
#include "shell/util/text.h"

namespace {

using namespace zarn::startup;
using zarn::expr::julian_day;

TEST(ArchiveReminder, DayWords) {
  const std::pair<int, const char*> cases[] = {{1, "deň"}, {2, "dni"}, {3, "dni"}, {4, "dni"}, {5, "dní"}, {7, "dní"}, {0, "dní"}, {21, "dní"}};
  for (const auto& [n, word] : cases) EXPECT_EQ(day_word(n), zarn::t1250(word)) << n;
}

TEST(ArchiveReminder, WhichBoxByTheLog) {
  const int64_t today = julian_day(2026, 6, 15);
  const int64_t entry = julian_day(2020, 1, 1);
  auto run = [](const char* mod, int64_t day, bool bat = false, const char* stav = "") {
    return ArchiveRun{mod, 2025, 2026, day, bat, stav};
  };
  struct Case {
    const char* what;
    std::optional<std::vector<ArchiveRun>> log;
    Reminder reminder;
  } cases[] = {
      {"no log file, entered long ago", std::nullopt, Reminder::kOverdue},
      {"empty log", std::vector<ArchiveRun>{}, Reminder::kOverdue},
      {"full archive three days ago", std::vector<ArchiveRun>{run("***", today - 3)}, Reminder::kNone},
      {"full archive a month ago", std::vector<ArchiveRun>{run("***", today - 30)}, Reminder::kOverdue},
      {"partial newer than the old full one",
       std::vector<ArchiveRun>{run("***", today - 30), run("**", today - 2)}, Reminder::kPartialNewer},
      {"partial by batch counts as full", std::vector<ArchiveRun>{run("**", today - 2, true)}, Reminder::kNone},
      {"a failed full archive does not count", std::vector<ArchiveRun>{run("***", today - 1, false, "E")}, Reminder::kOverdue},
      {"another year's archive does not count", std::vector<ArchiveRun>{{"***", 2020, 2021, today - 1, false, ""}},
       Reminder::kOverdue},
  };
  for (const Case& c : cases) {
    const ReminderResult r = archive_reminder({today, 10, entry, c.log});
    EXPECT_EQ(r.reminder, c.reminder) << c.what;
  }
  EXPECT_EQ(archive_reminder({today, 10, today - 5, std::nullopt}).reminder, Reminder::kNone) << "entered five days ago";
  EXPECT_EQ(archive_reminder({today, 10, entry, std::vector<ArchiveRun>{run("***", today - 30), run("**", today - 2)}}).last_any,
            today - 2);
}

TEST(ArchiveReminder, YearsTheArchiveCovers) {
  struct Case {
    int64_t today;
    int mes, rok;
    bool payroll;
    int first, last;
  } cases[] = {
      {julian_day(2026, 6, 15), 0, 0, false, 2025, 2026},
      {julian_day(2026, 7, 1), 7, 2026, false, 2025, 2027},   // the fiscal year began in July
      {julian_day(2026, 6, 30), 7, 2026, false, 2025, 2026},  // not yet
      {julian_day(2026, 12, 5), 0, 0, true, 2025, 2027},      // payroll in December
      {julian_day(2020, 12, 5), 0, 0, true, 2019, 2020},      // but not before 2021
  };
  for (const Case& c : cases) {
    const ArchiveYears y = archive_years(c.today, c.mes, c.rok, c.payroll);
    EXPECT_EQ(y.first, c.first);
    EXPECT_EQ(y.last, c.last);
  }
}

}  // namespace
