// A bulk build gives the same file whether its keys were sorted in memory or in runs spilled to
// a sort file and merged: every key type, unique, FOR and descending tags, keys longer than the
// sort's sixteen-byte prefix. bulk_build.cdx was written by the build before the sort went to
// runs; the sort file never outlives the build, also when the build fails.
#include <gtest/gtest.h>

#include <set>

#include "runtime/disk/host_path.h"
#include "runtime/disk/replace_file.h"
#include "runtime/index/entry_sorter.h"
#include "runtime/index/index_error.h"
#include "tests/runtime/index/table_fixture.h"
#include "tests/support/temp_dir.h"

using namespace runtime::index;

namespace {

const std::vector<TagDefinition> kTags = {
    {"meno", "meno"},
    {"menod", "upper(meno)", "", false, true},
    {"menou", "meno", "", true},
    {"suma", "suma"},
    {"sumaf", "suma", "aktiv"},
    {"sumaud", "suma", "", true, true},
    {"datum", "datum"},
    {"aktiv", "aktiv"},
    {"dlhy", "meno+str(suma,10,2)"},  // 20 bytes
};

// 1 200 records: names repeating in a scrambled order, negative and repeated sums, empty dates.
struct BulkBuild : ::testing::Test {
  TempDir dir;
  std::string dbf = dir.file("zoznam.dbf");
  std::string cdx = dir.file("zoznam.cdx");
  void SetUp() override {
    auto t = fixture::people(dbf);
    const char* names[] = {"NOVAK", "horvath", "Kovac", "VARGA", "TOTH", "ďurica", "Šimko"};
    for (int i = 0; i < 1200; ++i) {
      int k = i * 7919 % 1200;
      fixture::add(*t, std::string(names[k % 7]) + std::to_string(k % 150), (k % 97) - 40.5,
                   k % 11 ? 20000101 + k % 28 + (k % 12) * 100 : 0, k % 3 != 0);
    }
  }
  // Every tag built into the structural file, with the given sort budget (0: the default).
  std::string build(size_t sort_budget) {
    runtime::disk::remove_file(cdx);
    auto t = fixture::Table::open(dbf);
    TableIndexes ix(*t);
    if (sort_budget) ix.tag_set().set_sort_budget_for_testing(sort_budget);
    for (const TagDefinition& def : kTags) ix.create_tag(def);
    EXPECT_EQ(ix.check(), kTags.size());
    return read_file_bytes(cdx);
  }
};

TEST_F(BulkBuild, SpilledRunsAndTheSortInMemoryGiveTheFileOfTheEarlierBuild) {
  const std::string before = read_file_bytes(ZARN_SOURCE_DIR "/tests/runtime/index/bulk_build.cdx");
  ASSERT_GT(before.size(), 20000u) << "trees of more than one level";
  EXPECT_TRUE(build(0) == before) << "sorted in memory";
  EXPECT_TRUE(build(2048) == before) << "runs of about 40 keys spilled and merged";
  EXPECT_TRUE(build(1) == before) << "runs of two keys";
  EXPECT_TRUE(runtime::disk::temporaries_beside(cdx).empty());
}

TEST_F(BulkBuild, AFailingBuildLeavesNoSortFile) {
  build(0);
  const std::string before = read_file_bytes(cdx);
  auto t = fixture::Table::open(dbf);
  TableIndexes ix(*t);
  ix.tag_set().set_sort_budget_for_testing(2048);
  // Character keys until record 1 000, then a number: runs are spilled before the error.
  EXPECT_THROW(ix.create_tag({"zly", "iif(recno() < 1000, meno, suma)"}), IndexError);
  EXPECT_TRUE(runtime::disk::temporaries_beside(cdx).empty());
  EXPECT_EQ(read_file_bytes(cdx), before);
}

// The sort on its own: order by key, then record number; unique keeps each key's first record.
// Where no sort file can be made the runs stay in memory.
TEST(EntrySorter, MergesSpilledRunsInKeyThenRecordOrder) {
  TempDir dir;
  struct Case {
    std::string beside;
    bool unique;
    bool spills;
  };
  const std::vector<Case> cases = {{dir.file("x.cdx"), false, true},
                                   {dir.file("x.cdx"), true, true},
                                   {dir.file("chyba/x.cdx"), false, false},
                                   {"", true, false}};
  for (const Case& c : cases) {
    EntrySorter s(3, c.unique, c.beside, 200);  // runs of seven entries
    std::multiset<std::pair<std::string, uint32_t>> want;
    std::set<std::string> keys;
    for (uint32_t r = 1; r <= 500; ++r) {
      std::string k = {char('a' + r * 37 % 5), char(r * 11 % 256), char(r % 3 ? ' ' : '\xff')};
      s.add(k, r);
      if (!c.unique || keys.insert(k).second) want.insert({k, r});
    }
    s.finish();
    EXPECT_EQ(s.spilled_runs() > 50, c.spills) << c.beside;
    std::vector<std::pair<std::string, uint32_t>> got;
    while (auto e = s.next()) got.emplace_back(std::string(e->first), e->second);
    const std::vector<std::pair<std::string, uint32_t>> in_order(want.begin(), want.end());
    EXPECT_EQ(got, in_order) << c.beside << " unique " << c.unique;
  }
  EXPECT_TRUE(runtime::disk::temporaries_beside(dir.file("x.cdx")).empty());
}

}  // namespace
