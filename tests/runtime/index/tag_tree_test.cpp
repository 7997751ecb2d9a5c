// The B-tree against a sorted set, over key lengths from one byte to the longest key, with the
// integrity walk after every batch of changes.
#include "runtime/index/tag_tree.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "runtime/index/index_error.h"
#include "runtime/index/key_forms.h"

using namespace runtime::index;

namespace {

struct Model {
  std::set<std::pair<std::string, uint32_t>> set;
  std::vector<IndexEntry> entries() const {
    std::vector<IndexEntry> out;
    for (auto& [k, r] : set) out.push_back({k, r});
    return out;
  }
};

struct Fixture {
  MemoryBlockFile file{"t.idx"};
  NodeStore store{file};
  std::unique_ptr<TagTree> tree;
  explicit Fixture(uint16_t key_length, char pad = ' ') {
    TagHeader h;
    h.key_length = key_length;
    h.key_expression = "k";
    TagTree::write_empty(store, 0, h, pad);
    tree = std::make_unique<TagTree>(store, 0, h, pad);
  }
};

// Keys from a small alphabet, so that there are long shared prefixes, equal keys and keys made
// only of pad bytes.
std::string random_key(std::mt19937& rng, uint16_t length) {
  std::string k(length, ' ');
  size_t used = rng() % (length + 1);
  for (size_t i = 0; i < used; ++i) k[i] = "AB Z\xE1"[rng() % 5];
  return k;
}

class TreeAgainstSet : public ::testing::TestWithParam<uint16_t> {};

TEST_P(TreeAgainstSet, RandomInsertsAndRemovesKeepOrderAndStructure) {
  const uint16_t klen = GetParam();
  Fixture f(klen);
  Model m;
  std::mt19937 rng(klen);
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 700; ++i) {
      std::string k = random_key(rng, klen);
      uint32_t r = 1 + rng() % (round < 3 ? 300 : 5000000);
      if (rng() % 3 == 0 && !m.set.empty()) {
        auto it = m.set.begin();
        std::advance(it, rng() % m.set.size());
        EXPECT_TRUE(f.tree->remove(it->first, it->second));
        m.set.erase(it);
      } else {
        f.tree->insert(k, r);
        m.set.insert({k, r});
      }
    }
    ASSERT_EQ(f.tree->check(), m.set.size());
    ASSERT_EQ(f.tree->entries(), m.entries());
  }
  // A second store over the same bytes decodes what the first one wrote.
  NodeStore fresh(f.file);
  TagTree reread(fresh, 0, f.tree->header(), ' ');
  reread.reload_header();
  EXPECT_EQ(reread.entries(), m.entries());
  // Emptied again, the tree is one empty root leaf.
  for (auto& [k, r] : m.set) ASSERT_TRUE(f.tree->remove(k, r));
  EXPECT_EQ(f.tree->check(), 0u);
  EXPECT_FALSE(f.tree->first());
}

INSTANTIATE_TEST_SUITE_P(KeyLengths, TreeAgainstSet, ::testing::Values(1, 8, 10, 37, 240));

TEST(TagTree, NavigationAndPrefixSearch) {
  Fixture f(4);
  std::vector<IndexEntry> sorted;
  for (const char* k : {"AA  ", "AB  ", "ABC ", "ABC ", "B   "}) sorted.push_back({k, uint32_t(sorted.size() + 1)});
  f.tree->build(sorted);
  ASSERT_EQ(f.tree->check(), 5u);
  EXPECT_EQ(f.tree->first()->recno, 1u);
  EXPECT_EQ(f.tree->last()->recno, 5u);
  EXPECT_EQ(f.tree->next(*f.tree->first())->recno, 2u);
  EXPECT_FALSE(f.tree->next(*f.tree->last()));
  EXPECT_FALSE(f.tree->prev(*f.tree->first()));
  EXPECT_EQ(f.tree->first_with_prefix("AB")->recno, 2u);
  EXPECT_EQ(f.tree->last_with_prefix("AB")->recno, 4u);
  EXPECT_EQ(f.tree->first_with_prefix("ABC")->recno, 3u);
  EXPECT_FALSE(f.tree->first_with_prefix("AC"));
  EXPECT_EQ(f.tree->lower_bound("AC  ", 0)->recno, 5u);
  EXPECT_EQ(f.tree->floor("AC  ", 0)->recno, 4u);
}

TEST(TagTree, StepsAcrossTheLargestRecordNumberAndEdgeBytes) {
  Fixture f(2, '\0');
  const std::vector<IndexEntry> v = {{std::string("\x00\x00", 2), 0},
                                     {std::string("A\xFF", 2), 0xFFFFFFFFu},
                                     {std::string("B\x00", 2), 0},
                                     {std::string("\xFF\xFF", 2), 0xFFFFFFFFu}};
  for (const IndexEntry& e : v) f.tree->insert(e.key, e.recno);
  ASSERT_EQ(f.tree->check(), v.size());
  for (size_t i = 0; i + 1 < v.size(); ++i) {
    EXPECT_EQ(f.tree->next(v[i]), v[i + 1]) << i;
    EXPECT_EQ(f.tree->prev(v[i + 1]), v[i]) << i;
  }
  EXPECT_FALSE(f.tree->next(v.back()));
  EXPECT_FALSE(f.tree->prev(v.front()));
}

TEST(TagTree, BulkBuildMatchesInsertsAndFillsLeaves) {
  for (uint16_t klen : {uint16_t(8), uint16_t(30), uint16_t(240)}) {
    Fixture built(klen), inserted(klen);
    std::mt19937 rng(7);
    std::vector<IndexEntry> v;
    for (uint32_t r = 1; r <= 3000; ++r) v.push_back({random_key(rng, klen), r});
    for (auto& e : v) inserted.tree->insert(e.key, e.recno);
    std::sort(v.begin(), v.end(), [](auto& a, auto& b) {
      return a.key != b.key ? a.key < b.key : a.recno < b.recno;
    });
    built.tree->build(v);
    ASSERT_EQ(built.tree->check(), v.size());
    EXPECT_EQ(built.tree->entries(), v);
    EXPECT_EQ(inserted.tree->entries(), v);
    EXPECT_LE(built.file.size(), inserted.file.size());
  }
}

TEST(SortableKeys, OrderOfBytesIsOrderOfValues) {
  std::vector<double> values{-1e300, -5.5, -1, -0.25, 0, 1e-300, 0.25, 1, 2, 1e300};
  for (size_t i = 0; i + 1 < values.size(); ++i)
    EXPECT_LT(numeric_key(values[i]), numeric_key(values[i + 1])) << values[i];
  EXPECT_EQ(numeric_key(-0.0), numeric_key(0.0));
  EXPECT_EQ(hex_encode(numeric_key(1)), "BFF0000000000000");
  EXPECT_EQ(hex_encode(numeric_key(-1)), "400FFFFFFFFFFFFF");
  EXPECT_EQ(hex_encode(numeric_key(0)), "8000000000000000");
  for (double v : values) EXPECT_EQ(numeric_from_key(numeric_key(v)), v);
  EXPECT_LT(logical_key(false), logical_key(true));
}

}  // namespace
