// Index files are rebuilt into new files that replace the old ones only when whole: a damaged,
// cross-linked file is rebuilt without reusing its nodes, and a full disk leaves the previous
// file as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/disk/host_path.h"
#include "runtime/disk/replace_file.h"
#include "runtime/error/runtime_error.h"
#include "runtime/index/index_error.h"
#include "tests/runtime/index/table_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

using namespace runtime::index;

namespace {

size_t lines(const std::string& s) { return size_t(std::count(s.begin(), s.end(), '\n')); }

void put_be32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (24 - 8 * i));
}

// 600 records with tags A and B over keys of 10 bytes, each tree with an interior root.
struct TwoTags : ::testing::Test {
  TempDir dir;
  std::string dbf = dir.file("dvaja.dbf");
  std::string cdx;
  void SetUp() override {
    auto t = fixture::people(dbf);
    for (int i = 0; i < 600; ++i) fixture::add(*t, "M" + std::to_string(i * 7919 % 600), i);
    TableIndexes ix(*t);
    ix.create_tag({"a", "meno"});
    ix.create_tag({"b", "upper(meno)"});
    cdx = ix.structural_path();
  }
  uint32_t root_of(const std::string& bytes, const std::string& tag) {
    auto file = IndexFile::open(std::make_unique<MemoryBlockFile>("x", bytes), IndexFile::Kind::kCompound);
    return file->tag_header(tag).root;
  }
};

TEST_F(TwoTags, ReindexOfACrossLinkedFileBuildsEveryTagAnew) {
  std::string bytes = read_file_bytes(cdx);
  const size_t klen = 10, child = 12 + klen + 4;  // the first entry's child pointer
  uint32_t a = root_of(bytes, "A"), b = root_of(bytes, "B");
  ASSERT_EQ(bytes[b], 1) << "B's root is an interior node";
  put_be32(bytes, b + child, a);  // B's first child is A's whole tree: rebuilding A in place
                                  // and then B would free A's new nodes
  write_file_bytes(cdx, bytes);
  ChildResult r = run_child(bin_path("dbftool"), {"check", dbf});
  EXPECT_EQ(r.exit_status, 1) << "the cross-link is found: " << r.out;

  r = run_child(bin_path("dbftool"), {"reindex", dbf});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  for (const char* tag : {"a", "b"}) {
    r = run_child(bin_path("dbftool"), {"dump", dbf, "--order", tag});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(lines(r.out), 600u) << "tag " << tag;
  }
  r = run_child(bin_path("dbftool"), {"check", dbf});
  EXPECT_EQ(r.exit_status, 0) << r.out;
  EXPECT_TRUE(runtime::disk::temporaries_beside(cdx).empty());
}

TEST_F(TwoTags, AFullDiskDuringIndexOrReindexLeavesThePreviousFile) {
  const std::string before = read_file_bytes(cdx);
  auto t = fixture::Table::open(dbf);
  TableIndexes ix(*t);
  ix.set_order("a");
  ix.tag_set().set_write_budget_for_testing(4096);
  struct Attempt {
    const char* what;
    std::function<void()> run;
  };
  const std::vector<Attempt> attempts = {
      {"a new tag", [&] { ix.create_tag({"c", "suma"}); }},
      {"a tag rebuilt", [&] { ix.create_tag({"a", "meno"}); }},
      {"reindex", [&] { ix.reindex(); }},
      {"a single index file", [&] { ix.create_idx(dir.file("suma.idx"), {"", "suma"}); }},
      {"a tag removed", [&] { ix.remove_tag("b"); }},
  };
  for (const Attempt& a : attempts) {
    try {
      a.run();
      ADD_FAILURE() << a.what << ": no full disk";
    } catch (const runtime::RuntimeError& e) {
      EXPECT_EQ(e.number(), runtime::error::kDiskFull) << a.what;
    }
    EXPECT_EQ(read_file_bytes(cdx), before) << a.what;
    EXPECT_TRUE(runtime::disk::temporaries_beside(cdx).empty()) << a.what;
    EXPECT_EQ(ix.check(), 2u) << a.what << ": the open index still works";
  }
  EXPECT_FALSE(runtime::disk::path_exists(dir.file("suma.idx")));
  EXPECT_TRUE(ix.seek(zarn::expr::Value::character("M599      ")));
  ix.tag_set().set_write_budget_for_testing(-1);
  ix.reindex();
  EXPECT_EQ(ix.order_name(), "A") << "the order stays on the rebuilt tag";
  EXPECT_TRUE(ix.seek(zarn::expr::Value::character("M599      ")));
  fixture::add(*t, "NOVY", 1);
  EXPECT_EQ(ix.check(), 2u) << "upkeep goes on in the new file";
  ix.remove_tag("b");
  EXPECT_EQ(ix.order_name(), "A");
  fixture::add(*t, "NOVSI", 2);
  EXPECT_EQ(ix.check(), 1u);
}

// Others sharing the file would go on writing a replaced one: with them, reindex is refused
// and tags are added and removed in the file itself, which they follow.
TEST_F(TwoTags, FilesAreReplacedOnlyUnderAnExclusiveSoleHandle) {
  auto shared = fixture::Table::open(dbf, {.exclusive = false});
  auto other = fixture::Table::open(dbf, {.exclusive = false});
  TableIndexes ix(*shared);
  TableIndexes other_ix(*other);
  try {
    ix.reindex();
    ADD_FAILURE() << "reindex of a shared table";
  } catch (const runtime::RuntimeError& e) {
    EXPECT_EQ(e.number(), runtime::error::kExclusiveRequired);
  }
  other_ix.set_order("a");
  ix.create_tag({"c", "suma", "suma > 100"});
  // The other handle's writes keep the tag it did not know of when it opened the file.
  fixture::add(*other, "INY", 500);
  other->go_to(1);
  other->replace(1, fixture::Value::number(700));
  EXPECT_EQ(ix.check(), 3u);
  EXPECT_EQ(other_ix.check(), 3u);
  EXPECT_TRUE(other_ix.seek(zarn::expr::Value::character("INY")));
  ix.remove_tag("c");
  fixture::add(*other, "DALSI", 800);
  EXPECT_EQ(ix.check(), 2u);
  EXPECT_EQ(other_ix.check(), 2u);
  other.reset();
  shared.reset();
  auto first = fixture::Table::open(dbf);
  auto second = fixture::Table::open(dbf);
  TableIndexes again(*second);
  try {
    again.reindex();
    ADD_FAILURE() << "reindex under a second handle";
  } catch (const runtime::RuntimeError& e) {
    EXPECT_EQ(e.number(), runtime::error::kFileInUse);
  }
}

// A handle that opened the table before its structural index existed keeps the index that
// another handle then made, from its next write on.
TEST(SharedIndex, AStructuralIndexMadeByAnotherHandleIsKeptByThisOne) {
  TempDir dir;
  const std::string dbf = dir.file("neskor.dbf");
  {
    auto t = fixture::people(dbf);
    for (int i = 0; i < 50; ++i) fixture::add(*t, "M" + std::to_string(i), i);
  }
  const runtime::dbf::OpenOptions shared{.exclusive = false};
  auto early = fixture::Table::open(dbf, shared);  // no index yet
  auto maker = fixture::Table::open(dbf, shared);
  TableIndexes made(*maker);
  made.create_tag({"meno", "meno"});
  fixture::add(*early, "NESKORO", 1);
  early->go_to(3);
  early->replace(0, fixture::Value::text("ZMENENY"));
  EXPECT_EQ(made.check(), 1u);
  made.set_order("meno");
  EXPECT_TRUE(made.seek(zarn::expr::Value::character("NESKORO")));
  EXPECT_TRUE(made.seek(zarn::expr::Value::character("ZMENENY")));
  EXPECT_EQ(made.recno(), 3u);
}

}  // namespace
