// A damaged index file opened with its table is the index error, never a crash or wrong
// records; the table itself stays readable.
#include <gtest/gtest.h>

#include "runtime/index/index_error.h"
#include "tests/runtime/index/table_fixture.h"
#include "tests/support/temp_dir.h"

using namespace runtime::index;

namespace {

struct Damaged : ::testing::Test {
  TempDir dir;
  std::string dbf = dir.file("poskodena.dbf");
  std::string cdx;
  std::string good;
  void SetUp() override {
    auto table = fixture::people(dbf);
    for (int i = 0; i < 300; ++i) fixture::add(*table, "MENO" + std::to_string(i * 7919 % 300), i);
    TableIndexes ix(*table);
    ix.create_tag({"meno", "meno"});
    ix.create_tag({"suma", "suma", "suma > 10"});
    cdx = ix.structural_path();
    good = read_file_bytes(cdx);
  }
  // Opens the table with the given index bytes and reads every tag in full.
  int error_of(const std::string& bytes) {
    write_file_bytes(cdx, bytes);
    try {
      auto table = fixture::Table::open(dbf);  // for writing: the structural index comes along
      TableIndexes ix(*table);
      for (const char* t : {"meno", "suma"}) {
        ix.set_order(t);
        for (ix.go_top(); !ix.eof(); ix.skip(1)) {
        }
      }
      ix.check();
    } catch (const IndexError& e) {
      EXPECT_NE(std::string(e.what()).find("poskodena"), std::string::npos) << e.what();
      auto table = fixture::Table::open(dbf, {.index_upkeep = false});
      table->go_to(table->record_count());
      return e.number();
    }
    return 0;
  }
};

TEST_F(Damaged, FlippedHeaderBytesAndTruncationGiveIndexErrors) {
  ASSERT_EQ(error_of(good), 0);
  struct Flip {
    size_t offset;
    uint8_t value;
    int error;  // 0: any index error
  };
  const std::vector<Flip> flips = {
      {0, 0x11, runtime::error::kIndexDamaged},          // directory root off a node boundary
      {14, 0x20, runtime::error::kIndexDoesNotMatch},  // directory claims a single index file
      {12, 9, runtime::error::kIndexDamaged},            // directory key length
      {1536 + 12, 3, 0},                 // first tag: key length shorter than its keys
      {1536 + 510, 200, runtime::error::kIndexDamaged},  // first tag: key expression pool length
      {1536 + 512, 'X', runtime::error::kIndexDoesNotMatch},  // first tag: key names no field
  };
  for (const Flip& f : flips) {
    std::string bad = good;
    bad[f.offset] = char(f.value);
    int e = error_of(bad);
    if (f.error) EXPECT_EQ(e, f.error) << "offset " << f.offset;
    else EXPECT_NE(e, 0) << "offset " << f.offset;
  }
  for (size_t size : {size_t(0), size_t(700), size_t(2048), good.size() - 512, good.size() - 100})
    EXPECT_NE(error_of(good.substr(0, size)), 0) << "truncated to " << size;
  // Every leaf and interior byte of the tags changed in turn: either the index still reads and
  // checks, or it is an index error.
  for (size_t at = 2048; at < good.size(); at += 11) {
    std::string bad = good;
    bad[at] = char(uint8_t(bad[at]) ^ 0x5A);
    int e = error_of(bad);
    EXPECT_TRUE(e == 0 || e == runtime::error::kIndexDamaged ||
                e == runtime::error::kIndexDoesNotMatch) << "offset " << at << " error " << e;
  }
}

TEST_F(Damaged, ReindexRepairsADamagedTag) {
  std::string bad = good;
  // A key byte of the first tag's first leaf (the node after its header).
  bad[2560 + 510] = char(uint8_t(bad[2560 + 510]) ^ 0x21);
  write_file_bytes(cdx, bad);
  auto table = fixture::Table::open(dbf);
  TableIndexes ix(*table);
  EXPECT_THROW(ix.check(), IndexError);
  ix.reindex();
  EXPECT_EQ(ix.check(), 2u);
}

}  // namespace
