// Navigation in index order as a table of states: after each command the record number, BOF,
// EOF and FOUND.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/index/index_error.h"
#include "tests/runtime/index/table_fixture.h"
#include "tests/support/temp_dir.h"

using namespace runtime::index;
using fixture::add;
using zarn::expr::Value;

namespace {

struct State {
  uint32_t recno;
  bool bof, eof, found;
  bool operator==(const State&) const = default;
};

std::ostream& operator<<(std::ostream& os, const State& s) {
  return os << "{" << s.recno << (s.bof ? " BOF" : "") << (s.eof ? " EOF" : "")
            << (s.found ? " FOUND" : "") << "}";
}

State state(const TableIndexes& ix) { return {ix.recno(), ix.bof(), ix.eof(), ix.found()}; }

struct Step {
  const char* command;
  std::function<void(TableIndexes&)> run;
  State expect;
};

Value text(const char* s) { return Value::character(s); }

void run_steps(TableIndexes& ix, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    s.run(ix);
    EXPECT_EQ(state(ix), s.expect) << s.command;
  }
}

auto seek(const char* key, bool exact, bool near = false) {
  return [=](TableIndexes& ix) { ix.seek(text(key), {.near = near, .exact = exact}); };
}
auto skip(int n) {
  return [=](TableIndexes& ix) { ix.skip(n); };
}
void top(TableIndexes& ix) { ix.go_top(); }
void bottom(TableIndexes& ix) { ix.go_bottom(); }

// Records: 1 NOVAK 50, 2 ADAM 150, 3 NOVOTNY 300, 4 BALAZ 0, 5 NOVAK 120.
struct People : ::testing::Test {
  TempDir dir;
  std::unique_ptr<fixture::Table> table = fixture::people(dir.file("ludia.dbf"));
  std::unique_ptr<TableIndexes> ix;
  void SetUp() override {
    add(*table, "NOVAK", 50, 20240105);
    add(*table, "ADAM", 150, 20231231);
    add(*table, "NOVOTNY", 300, 20240301);
    add(*table, "BALAZ", 0, 0);
    add(*table, "NOVAK", 120, 20240105);
    ix = std::make_unique<TableIndexes>(*table);
    ix->create_tag({"meno", "meno"});
    ix->create_tag({"meno_u", "meno", "", true});
    ix->create_tag({"bohati", "meno", "suma > 100"});
    ix->create_tag({"suma_d", "suma", "", false, true});
    ix->create_tag({"datum", "datum"});
  }
  void TearDown() override { EXPECT_EQ(ix->check(), 5u); }
};

TEST_F(People, SkipAndSeekInAscendingOrder) {
  ix->set_order("meno");
  run_steps(*ix, {
      {"go top",                     top,                   {2, false, false, false}},
      {"skip",                       skip(1),               {4, false, false, false}},
      {"skip 2",                     skip(2),               {5, false, false, false}},
      {"skip past the end",          skip(2),               {6, false, true, false}},
      {"skip back from the end",     skip(-1),              {3, false, false, false}},
      {"bottom, skip -4",            [](auto& x) { bottom(x); x.skip(-4); }, {2, false, false, false}},
      {"skip before the top",        skip(-1),              {2, true, false, false}},
      {"seek exact",                 seek("NOVAK", true),   {1, false, false, true}},
      {"seek prefix, inexact",       seek("NOV", false),    {1, false, false, true}},
      {"seek prefix, exact",         seek("NOV", true),     {6, false, true, false}},
      {"seek prefix, exact, near",   seek("NOV", true, true), {1, false, false, false}},
      {"seek between keys, near",    seek("C", false, true), {1, false, false, false}},
      {"seek above all, near",       seek("Z", false, true), {6, false, true, false}},
      {"seek empty text, inexact",   seek("", false),       {2, false, false, true}},
      {"seek after the last NOVAK",  seek("NOVAKA", false, true), {3, false, false, false}},
      {"longer key, blank excess",   seek("NOVOTNY        ", true), {3, false, false, true}},
      {"longer key, near",           seek("NOVAK     X", false, true), {3, false, false, false}},
      {"longer key, not near",       seek("NOVAK     X", false), {6, false, true, false}},
      {"found is reset by a skip",   [](auto& x) { x.seek(text("ADAM")); x.skip(1); }, {4, false, false, false}},
  });
  // Statistics count the records before the current one in the order.
  ix->seek(text("NOVOTNY"));
  EXPECT_EQ(ix->position_in_order(), 5u);
  ix->set_descending(true);
  EXPECT_EQ(ix->position_in_order(), 1u);
  ix->skip(10);
  EXPECT_EQ(ix->position_in_order(), 0u);
}

TEST_F(People, DescendingOrderReadsBackwards) {
  ix->set_order("meno");
  ix->set_descending(true);
  run_steps(*ix, {
      {"go top",                     top,                   {3, false, false, false}},
      {"skip",                       skip(1),               {5, false, false, false}},
      {"skip",                       skip(1),               {1, false, false, false}},
      {"go bottom",                  bottom,                {2, false, false, false}},
      {"skip past the end",          skip(1),               {6, false, true, false}},
      {"seek equal keys: highest record first", seek("NOVAK", true), {5, false, false, true}},
      {"seek between keys, near",    seek("C", false, true), {4, false, false, false}},
      {"seek below all, near",       seek("AA", false, true), {6, false, true, false}},
      {"longer key, near",           seek("NOVAK     X", false, true), {5, false, false, false}},
  });
  // A tag made descending is read the same way; numeric keys by value.
  ix->set_order("suma_d");
  run_steps(*ix, {
      {"go top",                     top,                   {3, false, false, false}},
      {"skip 4",                     skip(4),               {4, false, false, false}},
      {"seek 120",                   [](auto& x) { x.seek(Value::numeric(120)); }, {5, false, false, true}},
      {"seek 100, near: next lower", [](auto& x) { x.seek(Value::numeric(100), {.near = true}); }, {1, false, false, false}},
  });
  EXPECT_TRUE(ix->order_descending());
}

TEST_F(People, UniqueAndFilteredTagsFollowAppendsAndReplaces) {
  ix->set_order("meno_u");
  EXPECT_EQ(fixture::recnos(ix->order_entries()), (std::vector<uint32_t>{2, 4, 1, 3}));
  run_steps(*ix, {{"seek NOVAK in the unique tag", seek("NOVAK", true), {1, false, false, true}}});
  // Record 1 leaves the key NOVAK: record 5 now stands for it.
  table->go_to(1);
  table->replace(table->field_index("MENO"), fixture::Value::text("ZELENY"));
  run_steps(*ix, {{"seek NOVAK again", seek("NOVAK", true), {5, false, false, true}},
                  {"skip", skip(1), {3, false, false, false}},
                  {"skip", skip(1), {1, false, false, false}}});
  // A new record with a key already there is not indexed; one that sorts first is.
  add(*table, "ADAM", 1);
  add(*table, "ABEL", 1);
  EXPECT_EQ(fixture::recnos(ix->order_entries()), (std::vector<uint32_t>{7, 2, 4, 5, 3, 1}));

  ix->set_order("bohati");
  EXPECT_EQ(fixture::recnos(ix->order_entries()), (std::vector<uint32_t>{2, 5, 3}));
  table->go_to(4);
  table->replace(table->field_index("SUMA"), fixture::Value::number(999));
  table->go_to(2);
  table->replace(table->field_index("SUMA"), fixture::Value::number(5));
  EXPECT_EQ(fixture::recnos(ix->order_entries()), (std::vector<uint32_t>{4, 5, 3}));
  run_steps(*ix, {{"seek a record left out by FOR", seek("ADAM", true), {8, false, true, false}},
                  {"go top", top, {4, false, false, false}}});
  // A deleted record stays in its tags.
  table->go_to(3);
  table->mark_deleted();
  EXPECT_EQ(fixture::recnos(ix->order_entries()), (std::vector<uint32_t>{4, 5, 3}));
}

TEST_F(People, DateKeysAndMissingOrders) {
  ix->set_order("datum");
  EXPECT_EQ(fixture::recnos(ix->order_entries()), (std::vector<uint32_t>{4, 2, 1, 5, 3}));
  EXPECT_TRUE(ix->seek(Value::date(zarn::expr::julian_day(2024, 1, 5))));
  EXPECT_EQ(ix->recno(), 1u);
  try {
    ix->seek(text("2024"));
    FAIL();
  } catch (const IndexError& e) {
    EXPECT_EQ(e.number(), 9);
  }
  ix->set_natural_order();
  try {
    ix->seek(text("NOVAK"));
    FAIL();
  } catch (const IndexError& e) {
    EXPECT_EQ(e.number(), runtime::error::kNoOrder);
  }
  try {
    ix->set_order("nieje");
    FAIL();
  } catch (const IndexError& e) {
    EXPECT_EQ(e.number(), runtime::error::kTagNotFound);
  }
}

TEST(EmptyTable, EveryMovementEndsAtBothEnds) {
  TempDir dir;
  auto table = fixture::people(dir.file("prazdna.dbf"));
  TableIndexes ix(*table);
  ix.create_tag({"meno", "meno"});
  ix.set_order("meno");
  run_steps(ix, {
      {"go top",      top,                   {1, true, true, false}},
      {"go bottom",   bottom,                {1, true, true, false}},
      {"seek",        seek("A", false),      {1, true, true, false}},
      {"seek near",   seek("A", false, true), {1, true, true, false}},
  });
  add(*table, "PRVY", 1);
  run_steps(ix, {{"go top after the first append", top, {1, false, false, false}},
                 {"skip", skip(1), {2, false, true, false}}});
  EXPECT_EQ(ix.check(), 1u);
}

}  // namespace
