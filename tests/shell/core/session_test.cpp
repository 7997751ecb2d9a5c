#include "shell/core/session.h"

#include <gtest/gtest.h>

#include "runtime/expr/command.h"
#include "runtime/expr/error.h"
#include "runtime/expr/expression.h"
#include "shell/core/clock.h"
#include "shell/core/run_context.h"
#include "tests/support/temp_dir.h"

using namespace zarn;

namespace {

class Publics : public ::testing::Test {
 protected:
  void SetUp() override { publics() = Session{}; }
  void TearDown() override { publics() = Session{}; }

  static Value eval(const std::string& text) { return expr::Expression::compile(text).evaluate(core::run_context()); }
  static void run(const std::string& text) { expr::run_command(text, core::run_context()); }
};

}  // namespace

TEST_F(Publics, ExpressionsAndCommandTextsReadAndWriteTheSameValues) {
  Session& s = publics();
  s.zarn(19) = Value::character("EUR");
  s.zarn(9) = Value::numeric(1936);
  s.firmwork() = "LW0001";
  s.pathik(7) = "C:\\ZARN\\PROGHLAV\\";
  s.zarnprivc() = "AAN";
  s.set_xtabs({"ab", "AB", "", "", "\xF9", "", "", ""});

  EXPECT_EQ(eval("zarn(19)").text, "EUR");
  EXPECT_EQ(eval("zarn(9) + 64").number, 2000);
  EXPECT_EQ(eval("SUBSTR(firmwork, 2, 1)").text, "W");
  EXPECT_EQ(eval("pathik7 + 'zarn_2.ico'").text, "C:\\ZARN\\PROGHLAV\\zarn_2.ico");
  EXPECT_EQ(eval("SUBSTR(m.zarnprivc, 3, 1)").text, "N");
  EXPECT_EQ(eval("_xtabs(5)").text, "\xF9");
  EXPECT_TRUE(eval("TYPE('zarn(1)') = 'L'").logical) << "undeclared slots are .F.";

  run("zarn(15) = 'XAAAAAAA'");
  run("STORE 'N' TO zarnprivd");
  run("pathik4 = 'C:\\ZARN\\F1\\JANKO\\'");
  EXPECT_EQ(s.zarn.text(15), "XAAAAAAA");
  EXPECT_EQ(s.zarnprivd(), "N");
  EXPECT_EQ(s.pathik(4), "C:\\ZARN\\F1\\JANKO\\");
}

TEST_F(Publics, ATextPublicTurnedIntoAnotherTypeIsNoText) {
  run("firmwork = 5");
  EXPECT_THROW(publics().firmwork(), std::logic_error);
  publics().vars.release("pathik3");
  EXPECT_THROW(publics().pathik(3), std::logic_error);
  EXPECT_THROW(publics().pathik(25), std::out_of_range);
  EXPECT_THROW(publics().zarn(23), std::out_of_range);
}

TEST_F(Publics, SlotsAreRewrittenAroundAPosition) {
  Session& s = publics();
  s.zarn(14) = Value::character("ANNN");
  s.zarn.put(14, 2, "X");
  EXPECT_EQ(s.zarn.text(14), "AXNN");
  EXPECT_THROW(s.zarn.put(14, 4, "XX"), std::out_of_range) << "the length never changes";
  EXPECT_THROW(s.zarn.put(1, 1, "X"), std::logic_error) << "slot 1 is logical";
}

// A compiled expression keeps the variable it found last; a new session in the same place must
// not let it read the old one's.
TEST_F(Publics, ANewSessionIsNotReadThroughAnOldLookup) {
  const expr::Expression e = expr::Expression::compile("firmwork");
  publics().firmwork() = "OLD";
  EXPECT_EQ(e.evaluate(core::run_context()).text, "OLD");
  publics() = Session{};
  publics().firmwork() = "NEW";
  EXPECT_EQ(e.evaluate(core::run_context()).text, "NEW");
}

TEST_F(Publics, TheDiskComesFromTheDriveMap) {
  EXPECT_FALSE(publics().has_disk());
  EXPECT_THROW(publics().disk(), std::logic_error);
  runtime::disk::DriveMap map;
  map.map_drive('C', "/tmp");
  publics().set_disk(map);
  EXPECT_TRUE(publics().disk().drives().has_drive('C'));
}

TEST(NumberFormat, ACommaInTheVersionTextMakesTheDecimalComma) {
  for (auto [version, point] : {std::pair{"2.60", '.'}, {"2,60", ','}, {"", '.'}}) {
    core::set_number_format(version);
    EXPECT_EQ(core::run_context().settings.point, point) << version;
    EXPECT_EQ(expr::Expression::compile("STR(2.5, 4, 1)").evaluate(core::run_context()).text,
              std::string(" 2") + point + "5")
        << version;
  }
  core::set_number_format("2.60");
}

TEST(RunContext, ExpressionsReadTheTablesOpenInTheRunsWorkAreas) {
  TempDir dir;
  {
    auto t = runtime::dbf::Table::create(dir.file("firmy.dbf"), {{"ICO", 'C', 8}, {"NAZOV", 'C', 20}});
    t->append({runtime::dbf::Value::text("111"), runtime::dbf::Value::text("Alfa")});
  }
  core::work_areas().select(0);
  core::work_areas().use(dir.file("firmy.dbf"), {.alias = "FIRMY"});
  publics().firmwork() = "L";
  const Value v = expr::Expression::compile("TRIM(firmy.nazov) + firmy->ico + firmwork").evaluate(core::run_context());
  EXPECT_EQ(v.text, "Alfa111     L");
  EXPECT_EQ(core::run_context().areas, &core::work_areas());
  core::work_areas().close_all();
}

TEST(Clock, ExpressionsReadTheProgramsClock) {
  const int64_t noon = expr::julian_day(2026, 12, 24) * expr::kMsPerDay + 12 * 3600 * 1000;
  core::set_clock([&] { return noon; });
  EXPECT_EQ(core::today(), expr::julian_day(2026, 12, 24));
  EXPECT_EQ(expr::Expression::compile("DATE()").evaluate(core::run_context()).stamp, core::today());
  EXPECT_EQ(expr::Expression::compile("TIME()").evaluate(core::run_context()).text, "12:00:00");
  core::set_clock({});
  EXPECT_GT(core::today(), expr::julian_day(2026, 1, 1));
}
