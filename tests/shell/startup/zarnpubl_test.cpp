#include "shell/startup/zarnpubl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shell/util/collation.h"
#include "shell/util/collation_key.h"
#include "shell/startup/paths.h"
#include "runtime/expr/expression.h"
#include "shell/core/run_context.h"
#include "shell/util/text.h"

using namespace zarn;
using namespace std::chrono;

namespace {

Installation network_install() {
  Installation inst;
  inst.kind = Installation::Kind::kNetwork;
  inst.code_page = 852;
  inst.number = "1234";
  return inst;
}

Launch launch_with(std::string line) {
  return Launch{std::move(line), "C:", "C:\\ZARN\\PROGHLAV", year_month_day{year{2026}, month{12}, day{22}}};
}

}  // namespace

TEST(SessionCreation, SlotsHoldTheirCreationValues) {
  Session s;
  zarnpubl(s, Installation{}, launch_with("\t\t\t\t\t\t"));
  const auto& z = s.zarn;
  EXPECT_FALSE(z.logical(1));
  EXPECT_EQ(z.number(2), 1200);
  EXPECT_EQ(z.number(3), 1e9);
  EXPECT_EQ(z.text(4), std::string(30, ' '));
  EXPECT_FALSE(z.logical(5));
  EXPECT_EQ(z.text(6), "zarnuc  ");
  EXPECT_EQ(z.text(7).size(), 45u);
  EXPECT_EQ(at(z.text(7), 1, 5), "INNNN");
  EXPECT_EQ(at(z.text(7), 6, 20), pad("99999.99", 20));
  EXPECT_EQ(at(z.text(7), 26, 15), pad("999.9999", 15));
  EXPECT_EQ(at(z.text(7), 41, 5), "     ");
  EXPECT_EQ(z.text(8), std::string(30, ' '));
  EXPECT_EQ(z.number(9), 1936);
  EXPECT_EQ(z.text(10), "C:\\ZARN\\vavuvuza\\");
  EXPECT_TRUE(z.logical(11));
  EXPECT_EQ(z.text(13), "");
  EXPECT_EQ(z.text(15), "AAAAAAAA");
  EXPECT_EQ(z.number(16), 0);
  EXPECT_EQ(z.number(17), 30.1260);
  EXPECT_EQ(z.date(18), year_month_day(year{2009}, month{1}, day{1}));
  EXPECT_EQ(z.text(19), "EUR");
  EXPECT_EQ(z.number(20), 2);
  EXPECT_FALSE(z.logical(21));
  EXPECT_EQ(z.number(22), 0);
  EXPECT_THROW(s.zarn(0), std::out_of_range);
  EXPECT_THROW(s.zarn(23), std::out_of_range);
  EXPECT_THROW(s.zarn.text(2), std::logic_error) << "a slot read as another type";
}

// The settings file is read before the publics are created: its drive map outlives them.
TEST(SessionCreation, EarlierVariablesGoTheDiskStays) {
  Session s;
  runtime::disk::DriveMap map;
  map.map_drive('C', "/tmp");
  s.set_disk(map);
  s.vars.set("err_hand", Value::character("zarnmain"));
  zarnpubl(s, Installation{}, launch_with(""));
  EXPECT_FALSE(s.vars.defined("err_hand"));
  ASSERT_TRUE(s.has_disk());
  EXPECT_TRUE(s.disk().drives().has_drive('C'));
  EXPECT_EQ(s.firmwork().size(), kFirmworkBeforeLogin);
}

TEST(SessionCreation, TheRunsExpressionsTakeTheNumberFormatAndYearWindow) {
  Session s;
  zarnpubl(s, Installation{}, launch_with(""));
  EXPECT_EQ(core::run_context().settings.point, '.');
  EXPECT_EQ(core::run_context().settings.year_window, 1936);
  EXPECT_EQ(expr::Expression::compile("YEAR(CTOD('01.01.35'))").evaluate(core::run_context()).number, 2035);
  EXPECT_EQ(expr::Expression::compile("YEAR(CTOD('01.01.36'))").evaluate(core::run_context()).number, 1936);
}

TEST(SessionCreation, InstallationKindAndLaunchLine) {
  Session s;
  const std::string line = "JANO\t\tFIRMA1\tstvrty\tpiaty\tD\t";
  Installation hosted = network_install();
  hosted.kind = Installation::Kind::kHosted;
  zarnpubl(s, hosted, launch_with(line));
  EXPECT_TRUE(s.zarn.logical(5));
  EXPECT_TRUE(s.zarn.logical(21));
  EXPECT_FALSE(s.zarn.logical(11)) << "code page 852";
  EXPECT_EQ(s.zarn.text(12), "stvrty");
  const std::string& z14 = s.zarn.text(14);
  EXPECT_EQ(at(z14, 1, 4), "ANAA");
  EXPECT_EQ(at(z14, 5, 4), "NNNN");
  EXPECT_EQ(at(z14, 9, 16), std::string(16, ' '));
  EXPECT_EQ(at(z14, 25, 2), "C:");
  EXPECT_EQ(at(z14, 27, 4), "    ");
  EXPECT_EQ(z14.substr(30), line) << "the line stands from position 31 whatever its length";
  EXPECT_EQ(launch_field(line, 3), "FIRMA1");
  EXPECT_EQ(launch_field(line, 7), "");
  EXPECT_EQ(launch_field("A", 5), "");

  s.zarn.put(14, 5, "+");
  EXPECT_EQ(at(s.zarn.text(14), 5), "+");
  EXPECT_EQ(s.zarn.text(14).size(), 30 + line.size());
  EXPECT_THROW(s.zarn.put(15, 8, "XX"), std::out_of_range);
}

TEST(SessionCreation, HostedRootFallsBackToThePlainRoot) {
  Installation hosted = network_install();
  hosted.kind = Installation::Kind::kHosted;
  auto exists_in = [](std::vector<std::string> dirs) {
    return [dirs](const std::string& p) { return std::find(dirs.begin(), dirs.end(), p) != dirs.end(); };
  };
  auto both = resolve_root(hosted, "C:", exists_in({"C:\\1234", "C:\\ZARN"}));
  ASSERT_TRUE(both);
  EXPECT_EQ(both->teskdir, "\\1234\\ZARN");
  EXPECT_TRUE(both->hosted);
  auto plain = resolve_root(hosted, "C:", exists_in({"C:\\ZARN"}));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->teskdir, "\\ZARN");
  EXPECT_FALSE(plain->hosted);
  EXPECT_FALSE(resolve_root(hosted, "C:", exists_in({"D:\\1234"})));
  EXPECT_EQ(resolve_root(network_install(), "C:", exists_in({"C:\\1234", "C:\\ZARN"}))->teskdir, "\\ZARN")
      << "only a hosted installation looks above the root";

  hosted.teskdir = both->teskdir;
  Session s;
  zarnpubl(s, hosted, launch_with(""));
  EXPECT_EQ(s.zarn.text(10), "C:\\1234\\ZARN\\vavuvuza\\");
}

TEST(Firmwork, PositionsBeforeAndAfterLogin) {
  Session s;
  zarnpubl(s, network_install(), launch_with(""));
  const std::string& f = s.firmwork();
  ASSERT_EQ(f.size(), kFirmworkBeforeLogin);
  EXPECT_EQ(at(f, 1, 6), "NL1234");
  EXPECT_EQ(at(f, 7, 30), std::string(30, ' '));
  EXPECT_EQ(at(f, 37, 5), "2.60 ");
  EXPECT_EQ(at(f, 42, 17), "C:\\ZARN\\PROGHLAV ");

  firmwork_set_company_work(s, "firma1", "WORK");
  ASSERT_EQ(f.size(), kFirmworkAfterLogin);
  EXPECT_EQ(at(f, 37, 8), "FIRMA1  ");
  EXPECT_EQ(at(f, 45, 8), "WORK    ");
  EXPECT_EQ(at(f, 53, 5), "2.60 ");
  EXPECT_EQ(at(f, 58, 17), "C:\\ZARN\\PROGHLAV ");

  firmwork_set_list_entry(s, t1250("Účtovníctvo 2026"));
  ASSERT_EQ(f.size(), kFirmworkWithEntry);
  EXPECT_EQ(at(f, 75), "|");
  EXPECT_EQ(at(f, 76, 30), pad(t1250("Účtovníctvo 2026"), 30));

  // A second login rewrites the codes in place.
  firmwork_set_company_work(s, "INA", "W2");
  EXPECT_EQ(f.size(), kFirmworkWithEntry);
  EXPECT_EQ(at(f, 37, 16), "INA     W2      ");

  Session fresh;
  zarnpubl(fresh, Installation{}, launch_with(""));
  EXPECT_THROW(firmwork_set_list_entry(fresh, "x"), std::logic_error);
  Launch long_dir = launch_with("");
  long_dir.start_dir = "C:\\A\\VERY\\LONG\\START\\DIRECTORY";
  zarnpubl(fresh, Installation{}, long_dir);
  EXPECT_EQ(fresh.firmwork().size(), kFirmworkBeforeLogin) << "the start directory is cut to fit";
}

TEST(Paths, DrivesPerSlotFromTheDskySetting) {
  struct Case {
    const char* dsky;
    int slot;
    const char* path;
  };
  const Case cases[] = {
      {"", 0, "C:\\ZARN\\VAVUVUZA\\"},
      {"", 7, "C:\\ZARN\\PROGHLAV\\"},
      {"**D", 2, "D:\\ZARN\\FIRMA1\\INDEXY\\"},
      {"**D", 0, "C:\\ZARN\\VAVUVUZA\\"},
      {"**D", 1, "C:\\ZARN\\FIRMA1\\DATA\\"},
      {"*e", 1, "E:\\ZARN\\FIRMA1\\DATA\\"},
      {"******F", 6, "F:\\ZARN\\OBRAZY\\"},
      {"******F", 7, "C:\\ZARN\\PROGHLAV\\"},
      {"*********************************", 24, "C:\\ZARN\\EXPORT\\"},
      {"XXXXXXXXXXXXXXXXXXXXXXXX", 24, "C:\\ZARN\\EXPORT\\"},  // shorter than 25: the last slot on the start drive
      {"", 4, "C:\\ZARN\\FIRMA1\\JANKO\\"},
      {"", 14, "C:\\ZARN\\MY_SCAN\\FIRMA1\\"},
      {"**************G", 14, "G:\\ZARN\\MY_SCAN\\FIRMA1\\"},
      {"", 22, "C:\\ZARN\\FIRMA1\\MAILMYPDF\\"},
      {"", 23, "C:\\ZARN\\IMPORT\\"},
      {"*1", 1, "C:\\ZARN\\FIRMA1\\DATA\\"},  // not a letter: the start drive
  };
  for (const Case& c : cases) {
    Session s;
    zarnpubl(s, Installation{}, launch_with(""));
    create_start_publics(s, Installation{}, launch_with(""));
    StartPublics(s).set_starty(build_starty(c.dsky, "C:", "\\ZARN"));
    build_installation_paths(s);
    build_company_paths(s, "firma1  ", "janko   ");
    EXPECT_EQ(s.pathik(c.slot), c.path) << "DSKY " << c.dsky << " slot " << c.slot;
    EXPECT_EQ(s.pathikico(), s.pathik(7));
  }
  for (int slot = 0; slot < 25; ++slot) {
    Session s;
    zarnpubl(s, Installation{}, launch_with(""));
    create_start_publics(s, Installation{}, launch_with(""));
    build_installation_paths(s);
    build_company_paths(s, "F", "W");
    EXPECT_EQ(s.pathik(slot).back(), '\\') << slot;
    EXPECT_EQ(s.pathik(slot), upper(s.pathik(slot))) << slot;
  }
  Session no_start;
  EXPECT_THROW(build_installation_paths(no_start), std::logic_error);
}

TEST(StartPublics, DefaultsAndRelease) {
  Session s;
  const Launch l = launch_with("A\t\t\t\t\tD\t");
  zarnpubl(s, Installation{}, l);
  create_start_publics(s, Installation{}, l);
  define_metrics(s.vars, {30, 12, 26, 20});
  ASSERT_TRUE(has_start_publics(s));
  StartPublics start(s);
  EXPECT_EQ(start.defpriv(), "A");
  EXPECT_FALSE(start.arfi());
  EXPECT_FALSE(start.jazyky());
  EXPECT_EQ(start.p12(), "D");
  EXPECT_EQ(start.teskdir(), "\\ZARN");
  EXPECT_EQ(start.starty(13), "C:\\ZARN\\");
  // As the add-on programs of the start read them: by name.
  expr::Context ctx;
  ctx.variables = &s.vars;
  EXPECT_EQ(expr::Expression::compile("starty(14) + p12").evaluate(ctx).text, "C:\\ZARN\\D");
  EXPECT_FALSE(expr::Expression::compile("jazyky").evaluate(ctx).logical);
  EXPECT_EQ(number(s.vars, "vyska_cmd"), 30);
  s.vars.set(kExistF, Value::boolean(true));
  release_start_publics(s);
  EXPECT_FALSE(has_start_publics(s));
  EXPECT_FALSE(s.vars.defined("defpriv"));
  EXPECT_THROW(StartPublics{s}, std::logic_error);
  for (auto name : kMetricNames) EXPECT_FALSE(s.vars.defined(name)) << name;
  EXPECT_TRUE(s.vars.defined(kExistF)) << "the opener's flags are not start publics to release";
}

TEST(TwoDigitYears, WindowFromTheFirstYear) {
  struct Case {
    int yy, first, year;
  };
  for (const Case& c : {Case{35, 1936, 2035}, Case{36, 1936, 1936}, Case{99, 1936, 1999}, Case{0, 1936, 2000},
                        Case{0, 2000, 2000}, Case{99, 2000, 2099}, Case{9, 1910, 2009}, Case{10, 1910, 1910}})
    EXPECT_EQ(expand_year(c.yy, c.first), c.year) << c.yy << " in window " << c.first;
}

std::string key(const Session& s, const std::string& word) { return csx(word, s.xtabs()); }

TEST(Collation, TablesShapeAndDigraphCharacters) {
  Session s;
  zarnpubl(s, Installation{}, launch_with(""));
  for (int n = 1; n <= 3; n += 2) EXPECT_EQ(s._xtabs(n).size(), s._xtabs(n + 1).size()) << n;
  EXPECT_EQ(s._xtabs(5), "\xF9");
  EXPECT_EQ(s._xtabs(6), "\xFA");
  EXPECT_EQ(s._xtabs(7), "\xFE");
  EXPECT_EQ(s._xtabs(8), "\xFF");
  // Primary codes never fall in sort order; secondary codes strictly rise from "A".
  const std::string& p = s._xtabs(2);
  EXPECT_TRUE(std::is_sorted(p.begin(), p.end(), [](char a, char b) {
    return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
  }));
  const std::string& q = s._xtabs(4);
  EXPECT_EQ(q.front(), 'A');
  for (std::size_t i = 1; i < q.size(); ++i)
    EXPECT_EQ(static_cast<unsigned char>(q[i]), static_cast<unsigned char>(q[i - 1]) + 1) << i;
  EXPECT_EQ(translate(t1250("Ž[`"), s._xtabs(1), s._xtabs(2)), "_`e");
  EXPECT_EQ(translate("aA", s._xtabs(3), s._xtabs(4)), "AB");
  EXPECT_EQ(translate("19-", s._xtabs(1), s._xtabs(2)), "19-") << "characters outside the table stay";
}

TEST(Collation, SlovakOrderThroughTheTables) {
  Session s;
  zarnpubl(s, Installation{}, launch_with(""));
  const std::vector<std::string> sorted = {
      "adam", "Adam", "Cesta", "cibula", "Cyril", "Czzz", "\xC8" "ajka", "\xE8" "ierny", "\xCF" "alej", "Dana",
      "Hora", "hus", "chata", "Chata", "chlieb", "Ivan", "Jano", "Zora", "\x8E" "aba",
  };
  for (std::size_t i = 1; i < sorted.size(); ++i)
    EXPECT_LT(key(s, sorted[i - 1]), key(s, sorted[i])) << sorted[i - 1] << " before " << sorted[i];
  EXPECT_EQ(key(s, "Chata").substr(0, 5), key(s, "chata").substr(0, 5)) << "one primary key for chata and Chata";
  EXPECT_NE(key(s, "Chata"), key(s, "chata"));
  EXPECT_EQ(key(s, "Cesta").size(), 10u) << "twice the length";
}
