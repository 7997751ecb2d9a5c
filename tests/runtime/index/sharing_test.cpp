// Two handles of one table, as two workstations have them: what one writes, the other's index
// finds; and keys keep the table's own code page bytes.
#include <gtest/gtest.h>

#include "runtime/index/index_error.h"
#include "tests/runtime/index/table_fixture.h"
#include "tests/support/temp_dir.h"

using namespace runtime::index;

namespace {

TEST(SharedTable, EachHandleSeesTheOthersChanges) {
  TempDir dir;
  const std::string dbf = dir.file("zdielana.dbf");
  {
    auto t = fixture::people(dbf);
    for (int i = 0; i < 200; ++i) fixture::add(*t, "MENO" + std::to_string(i), i);
    TableIndexes ix(*t);
    ix.create_tag({"meno", "meno"});
    ix.create_tag({"suma", "suma", "suma >= 100"});
  }
  runtime::dbf::OpenOptions shared;
  shared.exclusive = false;
  auto a = fixture::Table::open(dbf, shared);
  auto b = fixture::Table::open(dbf, shared);
  TableIndexes ia(*a), ib(*b);
  ia.set_order("meno");
  ib.set_order("meno");
  ASSERT_TRUE(ib.seek(zarn::expr::Value::character("MENO150")));  // b's nodes are cached now
  fixture::add(*a, "NOVY", 500);
  a->go_to(151);
  a->replace(a->field_index("MENO"), fixture::Value::text("ZMENENY"));
  a->unlock_all();
  EXPECT_TRUE(ib.seek(zarn::expr::Value::character("NOVY")));
  EXPECT_EQ(ib.recno(), 201u);
  EXPECT_FALSE(ib.seek(zarn::expr::Value::character("MENO150")));
  EXPECT_TRUE(ib.seek(zarn::expr::Value::character("ZMENENY")));
  EXPECT_EQ(ib.recno(), 151u);
  // And back the other way.
  fixture::add(*b, "ESTE", 700);
  b->unlock_all();
  EXPECT_TRUE(ia.seek(zarn::expr::Value::character("ESTE")));
  ia.set_order("suma");
  ia.go_bottom();
  EXPECT_EQ(ia.recno(), 202u);
  EXPECT_EQ(ia.check(), 2u);
  EXPECT_EQ(ib.check(), 2u);
}

TEST(CodePages, KeysHoldTheTablesOwnBytes) {
  TempDir dir;
  runtime::dbf::CreateOptions cp852;
  cp852.code_page = 852;
  auto t = fixture::Table::create(dir.file("kod852.dbf"), {{"MENO", 'C', 10}}, cp852);
  const std::string names[] = {"\xC8" "ierny", "Adam", "\x8A" "tefan"};  // Čierny, Adam, Štefan in 1250
  for (const std::string& n : names) {
    std::vector<fixture::Value> v{fixture::Value::text(n)};
    t->append(v);
  }
  TableIndexes ix(*t);
  ix.create_tag({"meno", "meno"});
  for (const IndexEntry& e : ix.tag_entries("meno")) {
    t->go_to(e.recno);
    EXPECT_EQ(e.key, t->raw(0)) << e.recno;
  }
  ix.set_order("meno");
  EXPECT_TRUE(ix.seek(zarn::expr::Value::character("\x8A" "tefan")));
  EXPECT_EQ(ix.recno(), 3u);
  EXPECT_EQ(ix.check(), 1u);
}

}  // namespace
