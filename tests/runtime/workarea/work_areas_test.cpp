// Work areas as a table of cases: each case starts from the same two tables and ends in a
// description of what it sees (records walked, values read, errors), compared as text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/error/runtime_error.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/functions.h"
#include "runtime/workarea/work_areas.h"
#include "tests/support/temp_dir.h"

using runtime::dbf::Table;
using runtime::dbf::Value;
using runtime::workarea::UseOptions;
using runtime::workarea::WorkArea;
using runtime::workarea::WorkAreas;

namespace {

struct Files {
  std::string firmy, faktury;
};

// FIRMY: ICO, NAZOV; record 2 deleted. FAKTURY: CISLO, ICO, SUMA with a structural tag ICO;
// record 1 (ICO 222) deleted, record 4 has the same ICO.
Files make_tables(const TempDir& dir) {
  Files f{dir.file("firmy.dbf"), dir.file("faktury.dbf")};
  {
    auto t = Table::create(f.firmy, {{"ICO", 'C', 8}, {"NAZOV", 'C', 20}});
    t->append({Value::text("111"), Value::text("Alfa")});
    t->append({Value::text("222"), Value::text("Beta")});
    t->mark_deleted();
    t->append({Value::text("333"), Value::text("Gama")});
  }
  auto t = Table::create(f.faktury, {{"CISLO", 'N', 5}, {"ICO", 'C', 8}, {"SUMA", 'N', 10, 2}});
  runtime::index::TableIndexes ix(*t);
  ix.create_tag({"ico", "ico"});
  t->append({Value::number(1), Value::text("222"), Value::number(50)});
  t->mark_deleted();
  t->append({Value::number(2), Value::text("333"), Value::number(150)});
  t->append({Value::number(3), Value::text("111"), Value::number(250)});
  t->append({Value::number(4), Value::text("222"), Value::number(350)});
  return f;
}

// The record numbers of the visible records, top to bottom, then "|" and bottom to top.
std::string walk(WorkArea& a) {
  std::string down, up;
  for (a.go_top(); !a.eof(); a.skip()) down += std::to_string(a.recno()) + " ";
  for (a.go_bottom(); !a.bof(); a.skip(-1)) up += std::to_string(a.recno()) + " ";
  return down + "|" + (up.empty() ? "" : " " + up.substr(0, up.size() - 1));
}

std::string eval(WorkAreas& areas, const std::string& text) {
  try {
    auto v = zarn::expr::Expression::compile(text).evaluate(areas.context());
    if (v.type == zarn::expr::Type::kNumeric) return std::to_string(int64_t(v.number));
    if (v.type == zarn::expr::Type::kLogical) return v.logical ? ".T." : ".F.";
    return v.text.substr(0, v.text.find_last_not_of(' ') + 1);
  } catch (const runtime::RuntimeError& e) {
    return "error " + std::to_string(e.number());
  }
}

std::string error_of(const std::function<void()>& f) {
  try {
    f();
    return "none";
  } catch (const runtime::RuntimeError& e) {
    return "error " + std::to_string(e.number());
  }
}

struct Case {
  const char* name;
  std::function<std::string(WorkAreas&, const Files&)> run;
  std::string expected;
};

const Case kCases[] = {
    {"two tables in two areas, selected by number and alias",
     [](WorkAreas& w, const Files& f) {
       w.use(f.firmy);
       w.select(0);
       w.use(f.faktury);
       std::string s = std::to_string(w.selected()) + " " + w.current_area().alias();
       w.select("firmy");
       s += " " + std::to_string(w.selected()) + " prev " + std::to_string(w.previous());
       w.select_previous();
       s += " " + std::to_string(w.selected()) + " " + std::to_string(w.lowest_free());
       w.select(7);
       return s + " " + error_of([&] { w.current_area(); }) + " used " +
              std::to_string(w.used("FIRMY")) + std::to_string(w.used(7));
     },
     "2 FAKTURY 1 prev 2 2 3 error 52 used 10"},
    {"errors: an alias twice, an unknown alias, area 0 of the range",
     [](WorkAreas& w, const Files& f) {
       w.use(f.firmy);
       w.select(2);
       return error_of([&] { w.use(f.faktury, {.alias = "firmy"}); }) + " " +
              error_of([&] { w.select("nikto"); }) + " " + error_of([&] { w.select(40000); }) +
              " " + std::to_string(w.used(2));
     },
     "error 24 error 13 error 11 0"},
    {"the same file twice, the first open exclusive: one claim, two pointers, one index",
     [](WorkAreas& w, const Files& f) {
       WorkArea& a = w.use(f.faktury);
       w.select(0);
       WorkArea& b = w.use(f.faktury, {.alias = "f2", .exclusive = false});
       a.set_order("ico");
       b.go_to(2);
       b.table().replace(1, Value::text("999"));  // through the second handle and its upkeep
       std::string s = std::to_string(b.table().exclusive()) + " " + eval(w, "faktury.ico") +
                       "/" + eval(w, "f2->ico") + " ";
       a.go_to(2);
       s += eval(w, "faktury.ico") + " seek " +
            std::to_string(a.seek(zarn::expr::Value::character("999"))) + " at " +
            std::to_string(a.recno());
       s += " | " + walk(a);
       s += " / " + walk(b);
       a.table().append({Value::number(5), Value::text("555")});  // each handle's upkeep in turn
       b.table().append({Value::number(6), Value::text("000")});
       a.table().append({Value::number(7), Value::text("777")});
       s += " | " + walk(a);
       return s + " check " + std::to_string(a.indexes().check()) + std::to_string(b.indexes().check());
     },
     "1 222/999 999 seek 1 at 2 | 3 1 4 2 | 2 4 1 3 / 1 2 3 4 | 4 3 2 1 | 6 3 1 4 5 7 2 | 2 7 5 4 1 3 6 check 11"},
    {"close one, then all: no area, no alias",
     [](WorkAreas& w, const Files& f) {
       w.use(f.firmy);
       w.select(5);
       w.use(f.faktury);
       w.close("firmy");
       std::string one = std::to_string(w.used("firmy")) + std::to_string(w.used(5)) + " ";
       w.close_all();
       std::string s = one + std::to_string(w.selected()) + " " + std::to_string(w.used("firmy")) +
                       std::to_string(w.used(5)) + " " + eval(w, "faktury.cislo") + " " +
                       std::to_string(w.current() == nullptr);
       return s + " " + error_of([&] { w.use(f.faktury); });  // the claims went with the areas
     },
     "01 1 00 error 13 1 none"},
    {"fields of other areas in an expression, unqualified ones of the current",
     [](WorkAreas& w, const Files& f) {
       w.use(f.firmy);
       w.select(0);
       w.use(f.faktury).go_to(3);
       w.select("firmy");
       w.current_area().go_to(3);
       return eval(w, "faktury.suma + faktury->cislo") + " " + eval(w, "nazov") + " " +
              eval(w, "ico = faktury.ico") + " " + eval(w, "recno('faktury')") + " " +
              eval(w, "faktury.nic");
     },
     "253 Gama .F. 3 error 12"},
    {"an order saved and restored",
     [](WorkAreas& w, const Files& f) {
       WorkArea& a = w.use(f.faktury);
       a.set_order("ico");
       a.indexes().set_descending(true);
       a.go_to(4);
       WorkArea::Saved saved = a.save();
       a.set_natural_order();
       a.go_top();
       std::string s = a.order() + "|" + std::to_string(a.recno()) + " ";
       a.restore(saved);
       s += a.order() + " " + std::to_string(a.recno());
       a.skip();
       s += " then " + std::to_string(a.recno());
       a.skip();
       s += " " + std::to_string(a.recno());
       a.go_bottom();
       a.skip();
       saved = a.save();
       a.go_top();
       a.restore(saved);
       return s + " eof " + std::to_string(a.eof());
     },
     "|1 ICO 4 then 1 3 eof 1"},
    {"deleted records shown, then hidden, in natural order and an index order",
     [](WorkAreas& w, const Files& f) {
       WorkArea& a = w.use(f.faktury);
       std::string s = walk(a) + " / ";
       a.set_deleted_hidden(true);
       s += walk(a) + " / ";
       a.set_order("ico");
       s += walk(a) + " seek ";
       bool hit = a.seek(zarn::expr::Value::character("222"));  // record 1 is deleted
       return s + std::to_string(hit) + " at " + std::to_string(a.recno());
     },
     "1 2 3 4 | 4 3 2 1 / 2 3 4 | 4 3 2 / 3 4 2 | 2 4 3 seek 1 at 4"},
    {"a filter that reads another area, and a filter hiding everything",
     [](WorkAreas& w, const Files& f) {
       w.use(f.firmy).go_to(3);  // ICO 333
       w.select(0);
       WorkArea& a = w.use(f.faktury);
       w.select("firmy");  // the filter reads its own area's fields, whichever area is current
       a.set_filter("suma > 100 .and. ico <> firmy.ico");
       std::string s = walk(a) + " / ";
       std::string refused = error_of([&] { a.set_filter("suma >"); });
       a.set_filter("suma < 0");
       s += walk(a);
       s += " bof " + std::to_string(a.bof()) + " eof " + std::to_string(a.eof());
       a.set_order("ico");
       bool hit = a.seek(zarn::expr::Value::character("111"));
       return s + " " + refused + " seek " + std::to_string(hit) + " eof " + std::to_string(a.eof());
     },
     "3 4 | 4 3 / | bof 1 eof 1 error 10 seek 0 eof 1"},
};

class WorkAreaCases : public testing::TestWithParam<Case> {};

TEST_P(WorkAreaCases, Run) {
  TempDir dir;
  Files files = make_tables(dir);
  WorkAreas areas;
  EXPECT_EQ(GetParam().run(areas, files), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkAreaCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return "case" + std::to_string(i.index); });

}  // namespace

namespace {

// A tag whose key calls a function of the session: the area's indexes evaluate it with the
// session's functions, on opening and on every write through the area.
TEST(WorkAreaIndexes, KeysUseTheSessionsFunctionsAndFollowWrites) {
  TempDir dir;
  zarn::expr::FunctionRegistry functions;
  functions.add("obrat", 1, 1, [](zarn::expr::Context&, std::span<const zarn::expr::Value> args,
                                  zarn::expr::Value& out) {
    out = zarn::expr::Value::character(std::string(args[0].text.rbegin(), args[0].text.rend()));
  });
  zarn::expr::Context base;
  base.functions = &functions;
  const std::string path = dir.file("mena.dbf");
  {
    auto t = Table::create(path, {{"MENO", 'C', 6}});
    runtime::index::TableIndexes ix(*t, &base);
    ix.create_tag({"obratene", "obrat(meno)"});
    t->append({Value::text("abc")});
    t->append({Value::text("xyz")});
  }
  WorkAreas areas(&base);
  WorkArea& a = areas.use(path);
  a.set_order("obratene");
  a.go_to(1);
  a.table().replace(0, Value::text("qqq"));
  a.table().append({Value::text("kkk")});
  EXPECT_TRUE(a.seek(zarn::expr::Value::character("   qqq")));
  EXPECT_EQ(a.recno(), 1u);
  EXPECT_TRUE(a.seek(zarn::expr::Value::character("   kkk")));
  EXPECT_EQ(a.recno(), 3u);
  EXPECT_EQ(a.indexes().check(), 1u);
}

}  // namespace
