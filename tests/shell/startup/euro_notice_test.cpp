// The euro rate at start through a real run: without today's rate the notice names the day of
// the rate used; python3-dbf changes the demo installation's rate list.
#include <QDate>
#include <gtest/gtest.h>

#include "tests/shell/app/zarn_run.h"
#include "tests/shell/startup/program_runs.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(EuroNotice, WithoutTodaysRateTheStartNamesTheDayOfTheRateUsed) {
  TempDir dir;
  const std::string inst = dir.path() + "/inst";
  install_demo(inst);
  const std::string rates = inst + "/zarn/vavuvuza/valdev" + std::to_string(QDate::currentDate().year() % 100) + ".dbf";
  // Today's rate goes to another currency; the latest earlier one stays.
  const std::string day = python_dbf(
      "today = datetime.date.today()\n"
      "for r in t:\n"
      "    if r.datum == today:\n"
      "        with r: r.mena = 'CZK'\n"
      "print(max(r.datum for r in t if r.mena == 'USD' and r.datum < today).strftime('%d.%m.%Y'))\n",
      rates, true);
  const ProgramRun r = run_logged_in(inst + "/zarn/proghlav", "1,1");
  EXPECT_EQ(r.status, 0);
  const auto boxes = r.boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]["title"].toString(), QString::fromUtf8("PREPOČET NA \"EURO\""));
  EXPECT_EQ(boxes[0]["code"].toInt(), 64);
  EXPECT_EQ(box_lines(boxes[0]),
            (QStringList{QString::fromUtf8("Máte nastavený prepočítavací kurz podľa kurzu NBS,"),
                         QString::fromUtf8("ale kurz pre USD pre dnešný deň nemáte zadaný."), "",
                         QString::fromUtf8("Zatiaľ, kým kurz nezadáte do kurz. lístka,"),
                         QString::fromUtf8("použije sa kurz zo dňa ") + QString::fromStdString(day).trimmed() + "."}));
}

}  // namespace
