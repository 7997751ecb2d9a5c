// Every tag follows the table: after random appends, replaces, deletes, recalls and packs each
// tag lists exactly what a fresh rebuild lists, and the integrity check passes.
#include <gtest/gtest.h>

#include <random>

#include "runtime/index/index_error.h"
#include "tests/runtime/index/table_fixture.h"
#include "tests/support/temp_dir.h"

using namespace runtime::index;
using fixture::Value;

namespace {

std::map<std::string, std::vector<IndexEntry>> all_entries(TableIndexes& ix) {
  std::map<std::string, std::vector<IndexEntry>> out;
  for (const TagDefinition& d : ix.tags()) {
    if (d.name.empty()) {
      for (const std::string& f : ix.open_files())
        if (f.size() > 4 && f.substr(f.size() - 4) == ".idx") {
          ix.set_order_file(f);
          out[f] = ix.order_entries();
        }
      continue;
    }
    out[d.name] = ix.tag_entries(d.name);
  }
  return out;
}

TEST(Upkeep, RandomChangesLeaveEveryTagAsARebuildWouldMakeIt) {
  TempDir dir;
  auto table = fixture::people(dir.file("nahodna.dbf"));
  std::mt19937 rng(20240101);
  const char* names[] = {"NOVAK", "Novak", "ADAM", "BALAZ", "CIERNY", "ZELENY", "", "NOVOTNY"};
  auto random_name = [&] { return std::string(names[rng() % 8]) + (rng() % 3 ? "" : std::to_string(rng() % 10)); };
  for (int i = 0; i < 60; ++i) fixture::add(*table, random_name(), double(int(rng() % 400) - 100), 20240101 + int(rng() % 28), rng() % 2);
  TableIndexes ix(*table);
  ix.create_tag({"meno", "upper(meno)"});
  ix.create_tag({"meno_u", "upper(meno)", "", true});
  ix.create_tag({"suma_for", "suma", "suma > 0 .and. aktiv"});
  ix.create_tag({"uniq_for", "left(meno,3)", "!deleted()", true});
  ix.create_tag({"datum_d", "dtos(datum)+meno", "", false, true});
  ix.create_tag({"aktiv", "aktiv"});
  ix.create_idx(dir.file("suma.idx"), {"", "suma", "", true});
  const int meno = table->field_index("MENO"), suma = table->field_index("SUMA"),
            aktiv = table->field_index("AKTIV");
  for (int step = 0; step < 400; ++step) {
    uint32_t n = table->record_count();
    int op = int(rng() % 100);
    if (op < 25 || n == 0) {
      fixture::add(*table, random_name(), double(int(rng() % 400) - 100), 20240101 + int(rng() % 28), rng() % 2);
    } else if (op < 75) {
      table->go_to(1 + rng() % n);
      switch (rng() % 3) {
        case 0: table->replace(meno, Value::text(random_name())); break;
        case 1: table->replace(suma, Value::number(double(int(rng() % 400) - 100))); break;
        default: table->replace(aktiv, Value::logical(rng() % 2)); break;
      }
    } else if (op < 87) {
      table->go_to(1 + rng() % n);
      table->mark_deleted();
    } else if (op < 97) {
      table->go_to(1 + rng() % n);
      table->recall();
    } else {
      table->pack();
    }
    if (step % 50 == 49) {
      ASSERT_EQ(ix.check(), 7u) << "step " << step;
    }
  }
  ASSERT_EQ(ix.check(), 7u);
  auto maintained = all_entries(ix);
  ix.reindex();
  EXPECT_EQ(all_entries(ix), maintained);
  {
    // The same files opened afresh hold the same entries.
    ix.close_all();
    TableIndexes again(*table);
    again.open_index(dir.file("suma.idx"));
    EXPECT_EQ(all_entries(again), maintained);
    EXPECT_EQ(again.check(), 7u);
  }
  ix.open_index(ix.structural_path());
  ix.open_index(dir.file("suma.idx"));
  table->zap();
  EXPECT_EQ(ix.check(), 7u);
  EXPECT_TRUE(ix.tag_entries("meno").empty());
}

}  // namespace
