// The print code's parts, and the layout list's variant and year rules of both dialogs.
#include <gtest/gtest.h>

#include "shell/print/dialog/layout_list.h"
#include "shell/print/dialog/print_code.h"
#include "shell/util/text.h"

namespace {

using zarn::print::decode_print_code;
using zarn::print::LayoutEntry;

TEST(PrintCode, TypeVariantsAndSignAfterRoundingToTheCodesPlaces) {
  struct Case {
    double code;
    int type, konkret1, konkret2;
    bool all;
  };
  const Case cases[] = {
      {12.0003, 12, 3, 0, false},  // held as 12.000299...: truncation would give 2
      {-12, 12, 0, 0, true},
      {7.0002, 7, 2, 0, false},
      {12.00030004, 12, 3, 4, false},
      {1.9999, 1, 9999, 0, false},
      {-3.0101, 3, 101, 0, true},
      {0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const auto p = decode_print_code(c.code);
    EXPECT_EQ(p.type, c.type);
    EXPECT_EQ(p.konkret1, c.konkret1);
    EXPECT_EQ(p.konkret2, c.konkret2);
    EXPECT_EQ(p.all_records, c.all);
  }
}

// A zero end year means no end: A.FRX from 2000 on is kept for 2010, E.FRX with 2000 to 2009 is
// not. A zero konk makes the layout common to the variants.
LayoutEntry entry(const char* name, double konk, double od = 0, double po = 0, bool special = false) {
  LayoutEntry e;
  e.menoobrazu = name;
  e.c_konk = konk;
  e.rok_od = od;
  e.rok_do = po;
  e.specfrx = special;
  return e;
}

// A nameless entry kept between E.FRX and F.FRX would leave two spaces here and so fail the
// comparison.
std::string names(const zarn::print::FilteredList& l) {
  std::string out;
  for (const auto& e : l.entries) out += (out.empty() ? "" : " ") + e.menoobrazu;
  return out;
}

// A list of layouts: for every variant, variant 3 only, variant 4 showing only its own, a year
// range, a special layout whose file is missing (X.FRX), an entry without a name.
const std::vector<LayoutEntry> kList = {
    entry("A.FRX", 0, 2000, 0),   entry("B.FRX", 3, 2000, 0),  entry("C.FRX", -4, 2000, 0),
    entry("D.FRX", 4, 2000, 0),   entry("E.FRX", 0, 2000, 2009), entry("X.FRX", 0, 2000, 0, true),
    entry("", 0, 2000, 0),        entry("F.FRX", 5, 2000, 0),
};

TEST(LayoutList, VariantsAndYearsChooseTheEntries) {
  struct Case {
    const char* name;
    bool labels;
    int k1, k2;
    double od, po;
    const char* expected;
    bool years;
  };
  // For variant 3 the common A and E stay, B matches, and C, D and F belong to other variants.
  // Variant 4 meets C with -4 before D, and that sign drops the common entries too. The span 0 to
  // 9999 leaves years_applied false.
  const Case cases[] = {
      {"no variant: all that exist", false, 0, 0, 0, 9999, "A.FRX B.FRX C.FRX D.FRX E.FRX F.FRX", false},
      {"variant 3 and the common ones", false, 3, 0, 0, 9999, "A.FRX B.FRX E.FRX", false},
      {"variants 3 and 5", false, 3, 5, 0, 9999, "A.FRX B.FRX E.FRX F.FRX", false},
      {"variant 4 first met negative: its own only", false, 4, 0, 0, 9999, "C.FRX D.FRX", false},
      {"a variant without entries is none", false, 9, 0, 0, 9999, "A.FRX B.FRX C.FRX D.FRX E.FRX F.FRX", false},
      {"year 2010 leaves out what ended in 2009", false, 0, 0, 2010, 2010, "A.FRX B.FRX C.FRX D.FRX F.FRX", true},
      {"labels: no second variant", true, 3, 5, 0, 9999, "A.FRX B.FRX E.FRX", false},
      {"labels: years only with a variant", true, 0, 0, 2010, 2010, "A.FRX B.FRX C.FRX D.FRX E.FRX F.FRX", false},
      {"labels: years with a variant", true, 3, 0, 2010, 2010, "A.FRX B.FRX", true},
  };
  // No disk is read: X.FRX alone counts as missing, which is why none of the expected lists has
  // it.
  auto exists = [](const std::string& f) { return f != "X.FRX"; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& kind = c.labels ? zarn::print::kLabelPrint : zarn::print::kReportPrint;
    const auto got = zarn::print::filter_layouts(kList, kind, {c.k1, c.k2, c.od, c.po}, exists);
    EXPECT_EQ(names(got), c.expected) << "in the table's order";
    EXPECT_EQ(got.years_applied, c.years);
  }
}

TEST(LayoutList, AnEmptyListNamesTheYearOrThePeriod) {
  // Valid from 2015, so 2010 and the span 2008 to 2010 both end before it and leave nothing.
  const std::vector<LayoutEntry> old = {entry("A.FRX", 0, 2015, 0)};
  auto exists = [](const std::string&) { return true; };
  auto message = [&](double od, double po) {
    auto l = zarn::print::filter_layouts(old, zarn::print::kReportPrint, {0, 0, od, po}, exists);
    EXPECT_TRUE(l.entries.empty());
    return zarn::print::empty_list_message(l, {0, 0, od, po});
  };
  // Equal first and last years are named in the text; different ones give the general wording for
  // a period.
  EXPECT_EQ(message(2010, 2010)[0], zarn::t1250("Pre rok 2010 nie je zatiaľ žiadny tlačový výstup."));
  EXPECT_EQ(message(2008, 2010)[0], zarn::t1250("Pre zvolené obdobie nie je zatiaľ žiadny tlačový výstup."));
  // With a default list and selection no year is to blame, so the text asks for a reinstallation.
  const auto none = zarn::print::empty_list_message({}, {});
  EXPECT_EQ(none[1], zarn::t1250("nie je žiaden dostupný obraz."));
  EXPECT_EQ(none[3], zarn::t1250("Modul je nutné preinštalovať!"));
}

}  // namespace
