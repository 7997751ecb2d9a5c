// The record scopes sent to the pseudo-printer "PDF": pdftotext must find exactly the records
// each scope chooses, never a sum row under scopes 1 and 2, and never an unmarked record under
// scope 2 whatever the browse's filter says.
#include <gtest/gtest.h>

#include "runtime/report/printer_catalogue.h"
#include "shell/browse/descriptor.h"
#include "shell/core/run_context.h"
#include "shell/print/output/record_scope.h"
#include "tests/runtime/report/report_fixture.h"
#include "tests/shell/print/output/output_fixture.h"

namespace {

using namespace output_test;
using zarn::expr::Value;
using Names = std::vector<std::string>;

TEST(ScopeCondition, TheBrowsesFilterIsAlwaysEnclosed) {
  struct Case {
    int ako_tl;
    const char* filter;
    bool sum_rows;
    const char* condition;
  } cases[] = {
      {1, "", false, ""},
      {1, "", true, ".NOT. sucet_riad"},
      {1, "cena > 0 .OR. kod = \"1\"", true, "(cena > 0 .OR. kod = \"1\") .AND. .NOT. sucet_riad"},
      {1, "sucet_riad .OR. kod = \"1\"", true, "(sucet_riad .OR. kod = \"1\")"},
      {2, "", false, "DELETED()"},
      {2, "(a) .OR. (b)", true, "((a) .OR. (b)) .AND. DELETED() .AND. .NOT. sucet_riad"},
      {3, "(a) .OR. (b)", true, "RECNO() = 7"},
      {4, "x", false, "(x) .AND. BETWEEN(kod, int_od, int_do)"},
  };
  for (const Case& c : cases) {
    zarn::print::ScopeInput in{c.ako_tl, c.filter, c.sum_rows, "kod", 7};
    EXPECT_EQ(zarn::print::scope_condition(in), c.condition) << c.ako_tl << " " << c.filter;
  }
}

class Scope : public OutputTest {};

TEST_F(Scope, EachScopePrintsExactlyItsRecords) {
  zarn::browse::declare_descriptor(1, 2);
  zarn::browse::pomocne_ro(zarn::browse::row::kInterval) = Value::character("kod");
  struct Case {
    int ako_tl;
    const char* filter;
    uint32_t current;
    const char* from;
    const char* to;
    Names printed;
  } cases[] = {
      {1, "", 1, "", "", {"Jablko", "Hruška", "Slivka", "Marhuľa", "Broskyňa"}},
      {1, "sucet_riad .OR. kod = \"1\"", 1, "", "", {"Jablko", "SúčetA"}},
      {2, "", 1, "", "", {"Hruška", "Marhuľa"}},
      // An unenclosed filter would take the marks for its last term only and print Jablko.
      {2, "(kod = \"1\") .OR. (kod = \"2\")", 1, "", "", {"Hruška"}},
      {3, "", 3, "", "", {"Slivka"}},
      {3, "kod = \"1\"", 5, "", "", {"Marhuľa"}},
      {4, "", 1, "2", "4", {"Hruška", "Slivka", "SúčetA"}},
      {4, "kod <> \"3\"", 1, "2", "5", {"Hruška", "SúčetA", "Marhuľa"}},
  };
  for (const Case& c : cases) {
    set("ako_tl", Value::numeric(c.ako_tl, 0));
    set_text("als_flt", c.filter);
    set("als_rec", Value::numeric(c.current, 0));
    set_text("int_od", c.from);
    set_text("int_do", c.to);
    zarn::print::tlaczac(zarn::print::kTlacPrinter, zarn::print::LayoutKind::kReport);
    std::string pdf = new_pdf();
    ASSERT_FALSE(pdf.empty()) << c.ako_tl << " " << c.filter;
    EXPECT_EQ(items_in(report_test::pdf_text(pdf)), c.printed) << c.ako_tl << " " << c.filter;
    // The browse stands where it stood, with its own filter.
    auto* area = zarn::core::work_areas().find("polozky");
    EXPECT_EQ(area->recno(), c.current);
    EXPECT_EQ(area->filter(), c.filter);
  }
}

TEST_F(Scope, WithoutAnAliasOnlyTheCurrentRecordPrints) {
  set_text("als", "");
  set("ako_tl", Value::numeric(1, 0));
  zarn::core::work_areas().select("polozky");
  zarn::core::work_areas().find("polozky")->go_to(6);
  zarn::print::tlaczac(zarn::print::kTlacPrinter, zarn::print::LayoutKind::kReport);
  EXPECT_EQ(items_in(report_test::pdf_text(new_pdf())), Names{"Broskyňa"});
}

}  // namespace
