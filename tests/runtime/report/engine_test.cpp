// The run over a table of our own, layouts made with the layout edits: the pages and what
// stands on them, for the options the demo layouts do not use; the subset's refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/dbf/table.h"
#include "runtime/expr/variables.h"
#include "runtime/report/hand_over.h"
#include "runtime/report/layout_edit.h"
#include "runtime/report/layout_font.h"
#include "runtime/report/outputs.h"
#include "runtime/report/report_engine.h"
#include "tests/support/error_number.h"
#include "tests/support/temp_dir.h"
#include "runtime/workarea/work_areas.h"

namespace {

using namespace runtime::report;
using runtime::dbf::FieldSpec;
using runtime::dbf::Value;

class Keep : public PageSink {
 public:
  void page(const Page& page) override { pages.push_back(page); }
  std::vector<Page> pages;
  // The texts of a page, top to bottom.
  std::vector<std::string> texts(size_t page) const {
    std::vector<std::string> out;
    for (const DrawItem& item : pages.at(page).items)
      if (item.kind == DrawItem::Kind::kText) out.push_back(item.text);
    return out;
  }
};

class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    auto table = runtime::dbf::Table::create(dir.file("t.dbf"), {FieldSpec{"SKUP", 'C', 4}, FieldSpec{"TEXT", 'C', 200}});
    for (int i = 1; i <= 6; ++i)
      table->append({Value::text(i <= 3 ? "A" : "B"), Value::text("riadok " + std::to_string(i))});
    table->close();
    context.variables = &variables;
  }

  // The pages point into the run's plan, which the fixture keeps.
  Keep run(const Layout& layout, const std::string& for_condition = {}) {
    plan = interpret(layout);
    runtime::workarea::WorkAreas areas(context);
    runtime::workarea::WorkArea& area = areas.use(dir.file("t.dbf"));
    ReportEngine engine(plan, area, areas.context());
    engine.set_for(for_condition);
    Keep keep;
    engine.run(keep);
    return keep;
  }

  size_t field(Layout& l, size_t band, const std::string& expr, double top = 0) {
    size_t r = add_object(l, band, ObjectType::kField, 0, top, 30000, 1900);
    l.set_text(r, "EXPR", expr);
    return r;
  }

  TempDir dir;
  ReportSpec plan;
  zarn::expr::VariableRegistry variables;
  zarn::expr::Context context;
};

TEST_F(Engine, GroupPageBreakAndPageNumbersStartingAgain) {
  Layout l = Layout::create_new(false);
  size_t header = add_band(l, BandCode::kPageHeader, 2000);
  size_t group = add_band(l, BandCode::kGroupHeader, 2000, "skup");
  size_t detail = add_band(l, BandCode::kDetail, 2000);
  add_band(l, BandCode::kGroupFooter, 0);
  field(l, header, "\"p\" + ALLTRIM(STR(_PAGENO))");
  field(l, group, "\"skupina \" + skup");
  field(l, detail, "ALLTRIM(text)");
  l.set_logical(group, "PAGEBREAK", true);
  Keep plain = run(l);
  ASSERT_EQ(plain.pages.size(), 2u);
  EXPECT_EQ(plain.texts(0), (std::vector<std::string>{"p1", "skupina A", "riadok 1", "riadok 2", "riadok 3"}));
  EXPECT_EQ(plain.texts(1).front(), "p2");
  l.set_logical(group, "RESETPAGE", true);
  EXPECT_EQ(run(l).texts(1).front(), "p1");
}

TEST_F(Engine, TitleAndSummaryOnPagesOfTheirOwn) {
  Layout l = Layout::create_new(false);
  size_t title = add_band(l, BandCode::kTitle, 2000);
  size_t header = add_band(l, BandCode::kPageHeader, 2000);
  size_t detail = add_band(l, BandCode::kDetail, 2000);
  size_t summary = add_band(l, BandCode::kSummary, 2000);
  field(l, title, "\"titul\"");
  field(l, header, "\"p\" + ALLTRIM(STR(_PAGENO))");
  field(l, detail, "ALLTRIM(text)");
  field(l, summary, "\"koniec\"");
  Keep together = run(l);
  ASSERT_EQ(together.pages.size(), 1u);
  EXPECT_EQ(together.texts(0).front(), "titul");
  EXPECT_EQ(together.texts(0).back(), "koniec");
  l.set_logical(title, "PAGEBREAK", true);
  l.set_logical(summary, "PAGEBREAK", true);
  Keep apart = run(l);
  ASSERT_EQ(apart.pages.size(), 3u);
  EXPECT_EQ(apart.texts(0), std::vector<std::string>{"titul"});
  EXPECT_EQ(apart.texts(1).size(), 7u);
  EXPECT_EQ(apart.texts(2), (std::vector<std::string>{"p3", "koniec"}));
}

TEST_F(Engine, PrintWhenStretchAndFloat) {
  Layout l = Layout::create_new(false);
  size_t detail = add_band(l, BandCode::kDetail, 4000);
  size_t shown = field(l, detail, "ALLTRIM(text)");
  l.set_text(shown, "SUPEXPR", "skup = 'B'");
  size_t long_text = field(l, detail, "REPLICATE('slovo ', 30)", 0);
  l.set_logical(long_text, "STRETCH", true);
  size_t below = field(l, detail, "\"pod\"", 2000);
  l.set_logical(below, "FLOAT", true);
  Keep keep = run(l, "RECNO() >= 3 .AND. RECNO() <= 4");
  ASSERT_EQ(keep.pages.size(), 1u);
  std::vector<std::string> texts = keep.texts(0);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "riadok 3"), 0);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "riadok 4"), 1);
  // The long text broke into lines within its width; the floating text moved below it, and
  // the next record's band below both.
  double next_record = 0, last_line = 0, pod = 0;
  for (const DrawItem& item : keep.pages[0].items)
    if (item.text == "riadok 4") next_record = item.y;
  int lines = 0;
  for (const DrawItem& item : keep.pages[0].items) {
    if (item.y >= next_record) continue;
    if (item.text.rfind("slovo", 0) == 0) {
      ++lines;
      last_line = std::max(last_line, item.y + item.height);
      EXPECT_LE(runtime::report::text_width(layout_font(item.object->font), item.text), 30000 + 1) << item.text;
    }
    if (item.text == "pod") pod = item.y;
  }
  EXPECT_GT(lines, 2);
  EXPECT_GE(pod, last_line - 1);
  EXPECT_GE(next_record, pod + 1900 - 1);
}

TEST_F(Engine, TotalsAndVariablesResetWithTheirGroup) {
  Layout l = Layout::create_new(false);
  add_band(l, BandCode::kGroupHeader, 0, "skup");
  add_band(l, BandCode::kDetail, 0);
  size_t footer = add_band(l, BandCode::kGroupFooter, 2000);
  size_t summary = add_band(l, BandCode::kSummary, 2000);
  size_t count = field(l, footer, "text");
  l.set_number(count, "TOTALTYPE", static_cast<int>(TotalType::kCount));
  l.set_number(count, "RESETTOTAL", kResetFirstGroup);
  add_variable(l, "najvyssi", "RECNO()", "0", TotalType::kHighest, kResetFirstGroup);
  field(l, footer, "\"max \" + ALLTRIM(STR(najvyssi))", 0);
  size_t all = field(l, summary, "RECNO()");
  l.set_number(all, "TOTALTYPE", static_cast<int>(TotalType::kSum));
  Keep keep = run(l);
  EXPECT_EQ(keep.texts(0), (std::vector<std::string>{"3", "max 3", "3", "max 6", "21"}));
}

TEST_F(Engine, OutsideTheSubsetIsANumberedErrorNamingTheRecord) {
  struct Case {
    const char* what;
    void (*spoil)(Layout&, size_t record);
    int error;
  } cases[] = {
      {"object kind 10", [](Layout& l, size_t r) { l.set_number(r, "OBJTYPE", 10); }, 1881},
      {"band code 9", [](Layout& l, size_t) { l.set_number(1, "OBJCODE", 9); }, 1881},
      {"standard deviation", [](Layout& l, size_t r) { l.set_number(r, "TOTALTYPE", 6); }, 1882},
      {"print on change", [](Layout& l, size_t r) { l.set_logical(r, "SUPVALCHNG", true); }, 1882},
      {"alignment 3", [](Layout& l, size_t r) { l.set_number(r, "OFFSET", 3); }, 1882},
      {"picture of a general field",
       [](Layout& l, size_t r) {
         l.set_number(r, "OBJTYPE", 17);
         l.set_number(r, "OFFSET", 1);
       },
       1882},
      {"no header", [](Layout& l, size_t) { l.records().front().deleted = true; }, 1883},
      {"group without footer", [](Layout& l, size_t) { add_band(l, BandCode::kGroupHeader, 100, "skup"); }, 1883},
      {"expression", [](Layout& l, size_t r) { l.set_text(r, "EXPR", "text +"); }, 10},
  };
  for (const Case& c : cases) {
    Layout l = Layout::create_new(false);
    size_t detail = add_band(l, BandCode::kDetail, 2000);
    size_t r = field(l, detail, "text");
    c.spoil(l, r);
    try {
      interpret(l);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const runtime::RuntimeError& e) {
      EXPECT_EQ(e.number(), c.error) << c.what << ": " << e.what();
      if (c.error == 1881 || c.error == 1882 || c.error == 10) {
        EXPECT_NE(std::string(e.what()).find(" record "), std::string::npos) << e.what();
      }
    }
  }
}

TEST_F(Engine, PlainTextPageKeepsCloseRowsApartAndOverflowsIntoMoreLines) {
  PageGeometry paper;
  Page page;
  ObjectSpec object;
  // 100 rows 1/20 inch apart: closer than a line of the text page, more than 65 of them.
  for (int i = 0; i < 100; ++i) {
    DrawItem item;
    item.object = &object;
    item.x = 4000;
    item.y = 4000 + i * 500;
    item.width = 20000;
    item.text = "row " + std::to_string(i) + (i == 7 ? std::string("\t\x1b[1m") : std::string());
    page.items.push_back(item);
  }
  std::string text = plain_text_page(page, paper);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 * kTextLines);
  for (int i = 0; i < 100; ++i) EXPECT_NE(text.find("row " + std::to_string(i)), std::string::npos) << i;
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.find('\t'), std::string::npos);
}

}  // namespace

namespace {

using namespace runtime::report;

TEST(LayoutTable, EveryByteOfAMemoAndEveryRecordSurviveWritingBack) {
  TempDir dir;
  Layout l = Layout::create_new(true);
  std::string bytes;
  for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
  l.set_text(0, "TAG2", bytes);  // the printer setup of the header: bytes, not text
  size_t band = add_band(l, BandCode::kDetail, 1000);
  l.records()[band].deleted = true;
  std::string path = dir.file("BYTES.LBX");
  l.write(path);
  Layout back = Layout::read(path);
  ASSERT_EQ(back.records().size(), 2u);
  EXPECT_EQ(back.text(0, "TAG2"), bytes);
  EXPECT_TRUE(back.records()[1].deleted);
  EXPECT_TRUE(back.label());
  EXPECT_TRUE(read_file_bytes(dir.file("BYTES.LBT")).size() > 0);
}

TEST(HandedValues, HeaderRowsFollowTheFlagsTheCallerSet) {
  struct Case {
    bool header, numbers, line_1, line_2;
    int rows;
  } cases[] = {
      {true, true, false, false, 1},
      {false, false, false, false, 0},
      {false, true, true, false, 2},
      {true, false, true, true, 3},
  };
  for (const Case& c : cases) {
    zarn::expr::VariableRegistry v;
    v.set("citlaczahl", zarn::expr::Value::boolean(c.header));
    v.set("citlaccislostr", zarn::expr::Value::boolean(c.numbers));
    v.set("print_1_x", zarn::expr::Value::boolean(c.line_1));
    v.set("print_2_x", zarn::expr::Value::boolean(c.line_2));
    runtime::report::hand_over_defaults(v, "zoznam.frx");
    EXPECT_EQ(v.find("velk_zahl_r")->value.number, c.rows);
    EXPECT_EQ(v.find("meno_obrazu")->value.text, "ZOZNAM.FRX");
    EXPECT_EQ(v.find("pocet_stran")->value.number, 0);
  }
}

}  // namespace
