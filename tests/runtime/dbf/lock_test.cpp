// Locks between handles of one process and between processes (dbftool as the other process).
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "runtime/dbf/table.h"
#include "runtime/error/runtime_error.h"
#include "tests/runtime/dbf/background.h"
#include "tests/runtime/dbf/sound.h"
#include "tests/support/child_process.h"
#include "tests/support/error_number.h"
#include "tests/support/temp_dir.h"

using runtime::RuntimeError;
using runtime::dbf::OpenOptions;
using runtime::dbf::Table;
using runtime::dbf::Value;
namespace error = runtime::error;

namespace {

const OpenOptions kShared{false, false};

std::string make_table(const TempDir& dir, int records) {
  std::string path = dir.file("SKLAD.DBF");
  auto t = Table::create(path, {{"ID", 'N', 8, 0}, {"KTO", 'C', 10, 0}});
  for (int i = 1; i <= records; ++i) t->append({Value::number(i), Value::text("init")});
  return path;
}

TEST(Locks, RecordAndFileLocksOfTwoHandlesExcludeEachOther) {
  TempDir dir;
  std::string path = make_table(dir, 5);
  auto a = Table::open(path, kShared);
  auto b = Table::open(path, kShared);
  ASSERT_TRUE(a->lock_record(1));
  EXPECT_TRUE(a->lock_record(1)) << "a lock already held";
  EXPECT_FALSE(b->lock_record(1));
  EXPECT_TRUE(b->lock_record(2));
  EXPECT_FALSE(a->lock_file()) << "b holds a record lock";
  EXPECT_FALSE(b->lock_file()) << "a holds a record lock";
  b->go_to(1);
  EXPECT_EQ(error_of([&] { b->replace(1, Value::text("b")); }), error::kRecordInUseByAnother);
  a->unlock_all();
  b->unlock_all();
  ASSERT_TRUE(b->lock_file());
  EXPECT_FALSE(a->lock_record(3)) << "b's file lock covers every record";
  b->replace(1, Value::text("b"));
  b->unlock_record(1);
  EXPECT_FALSE(a->lock_record(1)) << "unlocking a record inside a file lock keeps the file lock";
  b->unlock_all();
  a->go_to(1);
  EXPECT_TRUE(a->lock_record(1));
  EXPECT_EQ(a->value(1).as_text(), "b         ") << "a lock reads the record afresh";
  a->unlock_all();
  b->append({Value::number(6), Value::text("new")});
  b->unlock_all();
  a->go_bottom();
  EXPECT_EQ(a->recno(), 6u) << "the other handle's append is seen";
  EXPECT_EQ(a->value(1).as_text(), "new       ");
}

TEST(Locks, ClosingOneHandleKeepsTheOtherHandlesLocks) {
  TempDir dir;
  std::string path = make_table(dir, 3);
  auto a = Table::open(path, kShared);
  auto b = Table::open(path, kShared);
  ASSERT_TRUE(a->lock_record(1));
  ASSERT_TRUE(b->lock_record(2));
  b->close();
  auto c = Table::open(path, kShared);
  EXPECT_FALSE(c->lock_record(1)) << "a still holds its lock";
  EXPECT_TRUE(c->lock_record(2)) << "b's lock went with b";
  a.reset();
  EXPECT_TRUE(c->lock_record(1)) << "closing releases every lock";
}

TEST(Locks, ExclusiveOpenAgainstAnotherProcess) {
  TempDir dir;
  std::string path = make_table(dir, 2);
  std::string tool = bin_path("dbftool");
  {
    auto mine = Table::open(path);  // exclusive
    EXPECT_EQ(error_of([&] { Table::create(path, {{"X", 'C', 1, 0}}); }), error::kFileInUse);
    ChildResult r = run_child(tool, {"trylock", path});
    EXPECT_EQ(r.exit_status, 2);
    EXPECT_NE(r.err.find("error 1705"), std::string::npos) << r.err;
    r = run_child(tool, {"dump", path});
    EXPECT_NE(r.exit_status, 0);
    EXPECT_NE(r.err.find("error 1705"), std::string::npos) << r.err;
  }
  Background holder(tool, {"lock", path, "--hold", "60"});
  ASSERT_TRUE(holder.wait_for_line("locked"));
  EXPECT_EQ(error_of([&] { Table::open(path); }), error::kAccessDenied) << "another has it open shared";
  EXPECT_EQ(error_of([&] { Table::open(path, kShared); }), 0);
  EXPECT_EQ(error_of([&] { Table::create(path, {{"X", 'C', 1, 0}}); }), error::kAccessDenied)
      << "a table in use is not replaced";
  EXPECT_EQ(Table::open(path, kShared)->record_count(), 2u);
  holder.kill_now();
  EXPECT_EQ(error_of([&] { Table::open(path); }), 0) << "a killed process holds nothing";
}

// One claim per process: a table open exclusively can be opened again (another alias), the
// handles see each other's writes, and another process stays out until the last one closes.
TEST(Locks, HandlesOfOneProcessShareItsClaim) {
  TempDir dir;
  std::string path = make_table(dir, 2);
  std::string tool = bin_path("dbftool");
  auto first = Table::open(path);
  first->go_bottom();
  auto second = Table::open(path);
  second->append({Value::number(3), Value::text("druhy")});
  EXPECT_EQ(first->record_count(), 3u) << "the other handle's append is seen";
  first->go_to(3);
  EXPECT_EQ(first->value(1).as_text(), "druhy     ");
  second->go_to(1);
  second->replace(1, Value::text("zmena"));
  first->go_to(1);
  EXPECT_EQ(first->value(1).as_text(), "zmena     ") << "no stale record after the other's write";
  first.reset();
  ChildResult r = run_child(tool, {"dump", path});
  EXPECT_NE(r.err.find("error 1705"), std::string::npos) << "the claim stays with the second handle: " << r.err;
  second.reset();
  EXPECT_EQ(run_child(tool, {"dump", path}).exit_status, 0) << "the last handle takes the claim along";

  auto a = Table::open(path, kShared);
  auto b = Table::open(path, kShared);
  a.reset();
  r = run_child(tool, {"pack", path});
  EXPECT_NE(r.err.find("error 1705"), std::string::npos) << "b still holds the shared claim: " << r.err;
  b.reset();
  EXPECT_EQ(run_child(tool, {"pack", path}).exit_status, 0);
  expect_sound(path);
}

TEST(Locks, RecordAndFileLocksAgainstAnotherProcess) {
  TempDir dir;
  std::string path = make_table(dir, 5);
  std::string tool = bin_path("dbftool");
  auto mine = Table::open(path, kShared);
  {
    Background holder(tool, {"lock", path, "--record", "2", "--hold", "60"});
    ASSERT_TRUE(holder.wait_for_line("locked"));
    EXPECT_FALSE(mine->lock_record(2));
    EXPECT_TRUE(mine->lock_record(3));
    EXPECT_FALSE(mine->lock_file());
    mine->unlock_all();
    holder.kill_now();
    EXPECT_TRUE(mine->lock_record(2)) << "free once the other process let go";
  }
  EXPECT_EQ(run_child(tool, {"trylock", path, "--record", "2"}).exit_status, 1);
  EXPECT_EQ(run_child(tool, {"trylock", path, "--record", "4"}).exit_status, 0);
  mine->unlock_record(2);
  EXPECT_EQ(run_child(tool, {"trylock", path, "--record", "2"}).exit_status, 0);
  ASSERT_TRUE(mine->lock_file());
  EXPECT_EQ(run_child(tool, {"trylock", path, "--record", "5"}).exit_status, 1) << "file lock excludes records";
  EXPECT_EQ(run_child(tool, {"trylock", path}).exit_status, 1);
  mine->unlock_all();
  EXPECT_EQ(run_child(tool, {"trylock", path}).exit_status, 0);
}

TEST(Locks, SharedHandlesAllocateMemoBlocksWithoutOverlap) {
  TempDir dir;
  std::string path = dir.file("POZN.DBF");
  Table::create(path, {{"ID", 'N', 4, 0}, {"TEXT", 'M', 0, 0}}).reset();
  auto a = Table::open(path, kShared);
  auto b = Table::open(path, kShared);
  for (int i = 1; i <= 20; ++i) {
    Table& t = i % 2 ? *a : *b;
    t.append({Value::number(i), Value::text(std::string(50 * i, char('a' + i % 26)))});
    t.replace(1, Value::text(std::string(60 * i, char('A' + i % 26))));  // grows: a new block
    t.unlock_all();
  }
  a.reset();
  b.reset();
  auto t = Table::open(path);
  for (t->go_top(); !t->eof(); t->skip()) {
    int i = int(t->number(0));
    EXPECT_EQ(t->value(1).as_text(), std::string(60 * i, char('A' + i % 26))) << i;
  }
  t.reset();
  expect_sound(path);
}

TEST(Locks, TwoProcessesAppendingUnderTheFileLockLoseNothing) {
  TempDir dir;
  std::string path = make_table(dir, 0);
  const int kEach = 5000;
  std::vector<std::string> inputs;
  for (const char* who : {"A", "B"}) {
    std::string lines;
    for (int i = 1; i <= kEach; ++i)
      lines += "{\"ID\": " + std::to_string(i) + ", \"KTO\": \"" + who + "\"}\n";
    inputs.push_back(dir.file(std::string(who) + ".jsonl"));
    write_file_bytes(inputs.back(), lines);
  }
  auto watcher = Table::open(path, kShared);
  Background a(bin_path("dbftool"), {"append", path, "--shared"}, inputs[0]);
  Background b(bin_path("dbftool"), {"append", path, "--shared"}, inputs[1]);
  EXPECT_EQ(a.wait(), 0);
  EXPECT_EQ(b.wait(), 0);
  EXPECT_EQ(watcher->record_count(), 2u * kEach) << "a shared handle sees the others' records";
  watcher.reset();

  auto t = Table::open(path);
  ASSERT_EQ(t->record_count(), 2u * kEach);
  std::set<std::pair<std::string, int>> seen;
  for (t->go_top(); !t->eof(); t->skip()) seen.insert({t->value(1).as_text(), int(t->number(0))});
  EXPECT_EQ(seen.size(), 2u * kEach) << "every record distinct";
  t.reset();
  expect_sound(path);
}

}  // namespace
