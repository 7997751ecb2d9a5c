// Every writer keeps the structural index in step: the table's writes through dbftool, as a
// user runs them, followed each time by check, seek and an ordered dump that must agree with
// the records; and four appenders at once.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/error/runtime_error.h"
#include "runtime/expr/functions.h"
#include "runtime/index/index_file.h"
#include "tests/runtime/dbf/background.h"
#include "tests/runtime/index/table_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

using runtime::index::TableIndexes;

namespace {

ChildResult dbftool(const std::vector<std::string>& args, const std::string& input = "") {
  return run_child(bin_path("dbftool"), args, input);
}

size_t lines(const std::string& s) { return size_t(std::count(s.begin(), s.end(), '\n')); }

// What the index tells of the table: "check" exit, the ordered dump's rows and each name's
// seek ("name=recno", "name=-" when not found).
std::string seen(const std::string& dbf, const std::vector<std::string>& names) {
  ChildResult check = dbftool({"check", dbf});
  std::string s = "check " + std::to_string(check.exit_status) + check.out + " rows " +
                  std::to_string(lines(dbftool({"dump", dbf, "--order", "meno"}).out));
  for (const std::string& n : names) {
    ChildResult r = dbftool({"seek", dbf, "--order", "meno", n});
    size_t at = r.out.find("\"_recno\": ");
    s += " " + n + "=" + (r.exit_status == 0 && at != std::string::npos
                              ? r.out.substr(at + 10, r.out.find_first_of(",}", at) - at - 10)
                              : "-");
  }
  return s;
}

TEST(Writers, EveryDbftoolWriterKeepsTheStructuralIndex) {
  TempDir dir;
  const std::string dbf = dir.file("firmy.dbf");
  {
    auto t = fixture::people(dbf);
    fixture::add(*t, "alpha", 1);
    fixture::add(*t, "beta", 2);
    fixture::add(*t, "gamma", 3);
    TableIndexes ix(*t);
    ix.create_tag({"meno", "meno"});
    ix.create_tag({"zive", "meno", "!deleted()"});
  }
  const std::vector<std::string> names{"alpha", "beta", "gamma", "delta"};
  struct Step {
    std::vector<std::string> command;
    std::string input;
    std::string expected;
  };
  const std::vector<Step> steps = {
      {{"append", dbf}, "{\"MENO\": \"delta\"}\n", "check 0 rows 4 alpha=1 beta=2 gamma=3 delta=4"},
      {{"delete", dbf, "2"}, "", "check 0 rows 4 alpha=1 beta=2 gamma=3 delta=4"},
      {{"recall", dbf, "2"}, "", "check 0 rows 4 alpha=1 beta=2 gamma=3 delta=4"},
      {{"delete", dbf, "2"}, "", "check 0 rows 4 alpha=1 beta=2 gamma=3 delta=4"},
      {{"pack", dbf}, "", "check 0 rows 3 alpha=1 beta=- gamma=2 delta=3"},
      {{"append", dbf, "--shared"}, "{\"MENO\": \"beta\"}\n", "check 0 rows 4 alpha=1 beta=4 gamma=2 delta=3"},
      {{"zap", dbf}, "", "check 0 rows 0 alpha=- beta=- gamma=- delta=-"},
  };
  for (const Step& s : steps) {
    ChildResult r = dbftool(s.command, s.input);
    ASSERT_EQ(r.exit_status, 0) << s.command[0] << ": " << r.err;
    EXPECT_EQ(seen(dbf, names), s.expected) << "after " << s.command[0];
  }
}

TEST(Writers, CheckNamesATagOutOfStepAndReadingRefusesRecordsBeyondTheTable) {
  TempDir dir;
  const std::string dbf = dir.file("firmy.dbf");
  {
    auto t = fixture::people(dbf);
    for (const char* n : {"alpha", "beta", "gamma"}) fixture::add(*t, n, 1);
    TableIndexes ix(*t);
    ix.create_tag({"meno", "meno"});
    ix.create_tag({"suma", "suma"});
  }
  {
    // A writer that says it wants no upkeep leaves the index behind: check must say so.
    auto t = fixture::Table::open(dbf, {.index_upkeep = false});
    t->go_to(2);
    t->replace(0, fixture::Value::text("omega"));
  }
  ChildResult r = dbftool({"check", dbf});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.out.find("tag MENO: holds 3 keys where the table gives 3; first difference at entry 2"),
            std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("tag SUMA"), std::string::npos) << "the sound tag is not named: " << r.out;

  {
    // Records cut off behind the index's back: its entries name records the table lacks.
    auto t = fixture::Table::open(dbf, {.index_upkeep = false});
    t->zap();
    fixture::add(*t, "alpha", 1);
  }
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"keys", dbf, "--order", "meno"},
        std::vector<std::string>{"dump", dbf, "--order", "meno"},
        std::vector<std::string>{"seek", dbf, "--order", "meno", "gamma"}}) {
    r = dbftool(command);
    EXPECT_NE(r.exit_status, 0) << command[0] << ": " << r.out;
    if (command[0] != "dump") {  // dump streams the rows that came before
      EXPECT_EQ(r.out, "") << command[0];
    }
    EXPECT_NE(r.err.find("error 114"), std::string::npos) << command[0] << ": " << r.err;
  }
  EXPECT_EQ(dbftool({"check", dbf}).exit_status, 1);
}

// Damage that a reader cannot see on its way (a root leaf that says it holds nothing, a record
// number still inside the table but wrong) is found by check; a record number beyond the
// table is refused by reading as well.
TEST(Writers, CheckFindsDamagedLeavesThatReadingCannotSee) {
  TempDir dir;
  const std::string dbf = dir.file("listy.dbf");
  {
    auto t = fixture::people(dbf);
    for (int i = 0; i < 20; ++i) fixture::add(*t, "M" + std::to_string(i), i);
    TableIndexes ix(*t);
    ix.create_tag({"meno", "meno"});
  }
  const std::string cdx = dir.file("listy.cdx");
  const std::string good = read_file_bytes(cdx);
  auto file = runtime::index::IndexFile::open(std::make_unique<runtime::index::MemoryBlockFile>("x", good),
                                              runtime::index::IndexFile::Kind::kCompound);
  const size_t root = file->tag_header("MENO").root;
  ASSERT_EQ(good[root], 3) << "the root is a leaf";
  auto with_recno = [&](uint32_t recno) {  // the first entry of the leaf names recno
    std::string bad = good;
    const size_t width = uint8_t(bad[root + 23]);
    uint32_t mask = uint32_t(uint8_t(bad[root + 14])) | uint32_t(uint8_t(bad[root + 15])) << 8 |
                    uint32_t(uint8_t(bad[root + 16])) << 16 | uint32_t(uint8_t(bad[root + 17])) << 24;
    uint64_t entry = 0;
    for (size_t i = 0; i < width; ++i) entry |= uint64_t(uint8_t(bad[root + 24 + i])) << (8 * i);
    entry = (entry & ~uint64_t(mask)) | recno;
    for (size_t i = 0; i < width; ++i) bad[root + 24 + i] = char(entry >> (8 * i));
    return bad;
  };
  std::string empty_root = good;
  empty_root[root + 2] = empty_root[root + 3] = 0;
  struct Damage {
    const char* what;
    std::string bytes;
    int dump_exit;  // of dump --order
  };
  const std::vector<Damage> damages = {
      {"a root leaf with no keys", empty_root, 0},
      {"an entry for another record of the table", with_recno(7), 0},
      {"an entry for record 63 of 20", with_recno(63), 1},
  };
  for (const Damage& d : damages) {
    write_file_bytes(cdx, d.bytes);
    ChildResult r = dbftool({"check", dbf});
    EXPECT_EQ(r.exit_status, 1) << d.what;
    EXPECT_NE(r.out.find("tag MENO"), std::string::npos) << d.what << ": " << r.out;
    r = dbftool({"dump", dbf, "--order", "meno"});
    EXPECT_EQ(r.exit_status, d.dump_exit) << d.what << ": " << r.err;
    if (d.dump_exit) {
      EXPECT_NE(r.err.find("error 114"), std::string::npos) << d.what << ": " << r.err;
    }
  }
}

// The upkeep made when a table is opened for writing evaluates keys with the run's context: a
// key calling a function of the run fails to open (19) until the run's context is given.
TEST(Writers, UpkeepAtOpenUsesTheDefaultContext) {
  TempDir dir;
  zarn::expr::FunctionRegistry functions;
  functions.add("obrat", 1, 1, [](zarn::expr::Context&, std::span<const zarn::expr::Value> args,
                                  zarn::expr::Value& out) {
    out = zarn::expr::Value::character(std::string(args[0].text.rbegin(), args[0].text.rend()));
  });
  zarn::expr::Context run;
  run.functions = &functions;
  const std::string dbf = dir.file("obrat.dbf");
  {
    auto t = fixture::people(dbf);
    TableIndexes ix(*t, &run);
    ix.create_tag({"o", "obrat(meno)"});
  }
  try {
    fixture::Table::open(dbf);
    ADD_FAILURE() << "opened without the function its key needs";
  } catch (const runtime::RuntimeError& e) {
    EXPECT_EQ(e.number(), runtime::error::kIndexDoesNotMatch);
  }
  runtime::index::TagSet::set_default_context(&run);
  {
    auto t = fixture::Table::open(dbf);
    fixture::add(*t, "abc", 1);
    TableIndexes ix(*t);
    ix.set_order("o");
    EXPECT_TRUE(ix.seek(zarn::expr::Value::character("       cba")));
    EXPECT_EQ(ix.check(), 1u);
  }
  runtime::index::TagSet::set_default_context(nullptr);
}

TEST(Writers, ConcurrentAppendersKeepTheIndexWholeAndEveryRecordIsFound) {
  TempDir dir;
  const std::string dbf = dir.file("spolu.dbf");
  {
    auto t = fixture::people(dbf);
    TableIndexes ix(*t);
    ix.create_tag({"meno", "meno"});
    ix.create_tag({"suma", "suma", "suma > 100"});
  }
  const int kEach = 300;
  std::vector<std::string> inputs;
  for (const char* who : {"A", "B", "C", "D"}) {
    std::string rows;
    for (int i = 1; i <= kEach; ++i)
      rows += "{\"MENO\": \"" + std::string(who) + std::to_string(i) + "\", \"SUMA\": " + std::to_string(i) + "}\n";
    inputs.push_back(dir.file(std::string(who) + ".jsonl"));
    write_file_bytes(inputs.back(), rows);
  }
  {
    std::vector<std::unique_ptr<Background>> appenders;
    for (const std::string& in : inputs)
      appenders.push_back(std::make_unique<Background>(bin_path("dbftool"),
                                                       std::vector<std::string>{"append", dbf, "--shared"}, in));
    for (auto& a : appenders) EXPECT_EQ(a->wait(), 0);
  }
  ChildResult r = dbftool({"check", dbf});
  EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
  auto t = fixture::Table::open(dbf, {.exclusive = false, .read_only = true});
  ASSERT_EQ(t->record_count(), 4u * kEach);
  TableIndexes ix(*t);
  ix.set_order("meno");
  size_t found = 0;
  for (uint32_t recno = 1; recno <= t->record_count(); ++recno) {
    t->go_to(recno);
    std::string name = t->value(0).as_text();
    if (ix.seek(zarn::expr::Value::character(name), {.exact = true}) && ix.recno() == recno) ++found;
  }
  EXPECT_EQ(found, 4u * kEach);
  EXPECT_EQ(ix.tag_entries("suma").size(), 4u * (kEach - 100));
}

}  // namespace
