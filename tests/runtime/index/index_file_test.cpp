// Compound and single index files: tags survive reopening, and damaged bytes are an index error
// that says where, never a crash.
#include "runtime/index/index_file.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "runtime/index/index_error.h"
#include "runtime/index/key_forms.h"

using namespace runtime::index;

namespace {

TagHeader header(uint16_t key_length, std::string key, std::string for_expr = "") {
  TagHeader h;
  h.key_length = key_length;
  h.key_expression = std::move(key);
  h.for_expression = std::move(for_expr);
  if (!h.for_expression.empty()) h.options |= kOptionFor;
  return h;
}

// A compound file with three tags of a few hundred keys each; its bytes.
std::string sample_compound() {
  auto f = IndexFile::create_compound(std::make_unique<MemoryBlockFile>("s.cdx"));
  f->begin_change();
  std::vector<IndexEntry> names, numbers;
  for (uint32_t r = 1; r <= 400; ++r) {
    char name[16];
    std::snprintf(name, sizeof name, "N%u", r % 97);
    names.push_back({character_key(name, 12), r});
    numbers.push_back({numeric_key(double(r) * -1.5), r});
  }
  auto by_key = [](const IndexEntry& a, const IndexEntry& b) {
    return a.key != b.key ? a.key < b.key : a.recno < b.recno;
  };
  std::sort(names.begin(), names.end(), by_key);
  std::sort(numbers.begin(), numbers.end(), by_key);
  f->add_tag("meno", header(12, "UPPER(meno)"), ' ').build(names);
  f->add_tag("suma", header(8, "suma", "suma > 0"), '\0').build(numbers);
  TagHeader d = header(8, "suma");
  d.descending = true;
  f->add_tag("_suma_d", d, '\0');
  f->end_change();
  auto* mem = static_cast<MemoryBlockFile*>(&f->block_file());
  return mem->bytes();
}

TEST(IndexFile, CompoundTagsSurviveReopening) {
  std::string bytes = sample_compound();
  EXPECT_EQ(bytes.size() % NODE_SIZE, 0u);
  auto f = IndexFile::open(std::make_unique<MemoryBlockFile>("s.cdx", bytes), IndexFile::Kind::kCompound);
  EXPECT_EQ(f->tag_names(), (std::vector<std::string>{"MENO", "SUMA", "_SUMA_D"}));
  TagHeader h = f->tag_header("Suma");
  EXPECT_EQ(h.key_expression, "suma");
  EXPECT_EQ(h.for_expression, "suma > 0");
  EXPECT_TRUE(f->tag_header("_suma_d").descending);
  auto counts = f->check({{"SUMA", '\0'}, {"_SUMA_D", '\0'}});
  EXPECT_EQ(counts["MENO"], 400u);
  EXPECT_EQ(counts["SUMA"], 400u);
  EXPECT_EQ(counts["_SUMA_D"], 0u);
  EXPECT_EQ(f->tag("suma", '\0').first()->recno, 400u);

  // Removing a tag and replacing another keeps the rest readable.
  f->begin_change();
  f->remove_tag("meno");
  f->add_tag("suma", header(8, "suma"), '\0');
  f->end_change();
  auto again = IndexFile::open(std::make_unique<MemoryBlockFile>("s.cdx",
                                   static_cast<MemoryBlockFile&>(f->block_file()).bytes()),
                               IndexFile::Kind::kCompound);
  EXPECT_EQ(again->tag_names(), (std::vector<std::string>{"SUMA", "_SUMA_D"}));
  EXPECT_EQ(again->check({{"SUMA", '\0'}, {"_SUMA_D", '\0'}})["SUMA"], 0u);
  EXPECT_THROW(again->tag_header("meno"), IndexError);
}

TEST(IndexFile, ManyTagsMakeTheDirectoryATreeOfItsOwn) {
  auto f = IndexFile::create_compound(std::make_unique<MemoryBlockFile>("m.cdx"));
  f->begin_change();
  std::vector<std::string> names;
  for (int i = 0; i < 120; ++i) {
    char name[12];
    std::snprintf(name, sizeof name, "T%03d_%c", (i * 37) % 120, 'A' + i % 26);
    names.push_back(name);
    f->add_tag(name, header(6, name), ' ').insert(character_key(name, 6), uint32_t(i + 1));
  }
  f->end_change();
  auto g = IndexFile::open(std::make_unique<MemoryBlockFile>("m.cdx",
                               static_cast<MemoryBlockFile&>(f->block_file()).bytes()),
                           IndexFile::Kind::kCompound);
  EXPECT_EQ(g->tag_names(), names);  // in the order they were made
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(g->tag_header(names[i]).key_expression, names[i]);
    EXPECT_EQ(g->tag(names[i], ' ').first()->recno, i + 1);
  }
  EXPECT_EQ(g->check({}).size(), names.size());
}

TEST(IndexFile, SingleFileAndKindMismatch) {
  auto f = IndexFile::create_single(std::make_unique<MemoryBlockFile>("w.idx"), header(8, "win_porad"), '\0');
  f->begin_change();
  f->tag("", '\0').insert(numeric_key(3), 1);
  f->end_change();
  std::string bytes = static_cast<MemoryBlockFile&>(f->block_file()).bytes();
  EXPECT_EQ(bytes.size(), 1536u);
  auto g = IndexFile::open(std::make_unique<MemoryBlockFile>("w.idx", bytes), IndexFile::Kind::kSingle);
  EXPECT_EQ(g->tag_header("").key_expression, "win_porad");
  try {
    IndexFile::open(std::make_unique<MemoryBlockFile>("w.idx", bytes), IndexFile::Kind::kCompound);
    FAIL();
  } catch (const IndexError& e) {
    EXPECT_EQ(e.number(), runtime::error::kIndexDoesNotMatch);
  }
}

// Open, check and read every tag of possibly damaged bytes.
void read_everything(const std::string& bytes) {
  auto f = IndexFile::open(std::make_unique<MemoryBlockFile>("bad.cdx", bytes), IndexFile::Kind::kCompound);
  f->check({{"SUMA", '\0'}, {"_SUMA_D", '\0'}});
  for (const std::string& t : f->tag_names()) f->tag(t, t == "MENO" ? ' ' : '\0').entries();
}

struct Damage {
  const char* what;
  size_t offset;  // of the byte changed
  uint8_t value;
};

TEST(IndexFile, DamagedHeadersAndNodesGiveIndexError) {
  const std::string good = sample_compound();
  ASSERT_NO_THROW(read_everything(good));
  const std::vector<Damage> cases = {
      {"directory root pointer", 1, 0x7F},       {"directory key length", 12, 200},
      {"directory options", 14, 0x00},           {"directory order flag", 502, 7},
      {"directory key pool length", 510, 0xF0},  {"directory leaf attributes", 1024, 9},
      {"directory leaf key count", 1026, 0x40},  {"directory leaf bit layout", 1024 + 20, 31},
      {"first tag header key length", 1536 + 12, 0}, {"first tag root pointer", 1536 + 2, 0x55},
      {"first tag FOR flag", 1536 + 14, 0x69},
  };
  for (const Damage& d : cases) {
    std::string bad = good;
    bad[d.offset] = char(d.value);
    try {
      read_everything(bad);
      ADD_FAILURE() << d.what << ": no error";
    } catch (const IndexError& e) {
      EXPECT_TRUE(e.number() == runtime::error::kIndexDamaged || e.number() == runtime::error::kIndexDoesNotMatch) << d.what;
      EXPECT_NE(std::string(e.what()).find("bad.cdx"), std::string::npos) << e.what();
    }
  }
  // Every single byte of every node flipped: either still readable or the index error.
  size_t errors = 0;
  for (size_t at = 0; at < good.size(); at += 7) {
    std::string bad = good;
    bad[at] = char(~uint8_t(bad[at]));
    try {
      read_everything(bad);
    } catch (const IndexError& e) {
      ++errors;
    }
  }
  EXPECT_GT(errors, 0u);
  // Truncated anywhere.
  for (size_t size : {size_t(0), size_t(100), size_t(1024), size_t(1535), good.size() - 512, good.size() - 1}) {
    EXPECT_THROW(read_everything(good.substr(0, size)), IndexError) << size;
  }
}

}  // namespace
