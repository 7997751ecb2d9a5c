// Appends gathered into blocks: other readers of the file and this process's other handles
// see every record as if each had been written at once.
#include <gtest/gtest.h>

#include <string>

#include "runtime/dbf/table.h"
#include "tests/runtime/dbf/sound.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

using runtime::dbf::OpenOptions;
using runtime::dbf::Table;
using runtime::dbf::Value;

namespace {

std::string name_of(int i) { return "zaznam " + std::to_string(i); }

// More records than fit in two blocks, some deleted and some changed while they still waited
// in memory (dbftool appends, then marks the record): python3-dbf and dbfread read them all.
TEST(AppendBlocks, PythonDbfAndDbfreadReadAppendsWrittenInBlocks) {
  TempDir dir;
  const std::string table = dir.file("BLOKY.DBF");
  const std::string expected = dir.file("bloky.jsonl");
  std::string lines;
  for (int i = 1; i <= 80000; ++i)
    lines += "{\"ID\": " + std::to_string(i) + ", \"MENO\": \"" + name_of(i) + "\", \"_deleted\": " +
             (i % 7 == 0 ? "true" : "false") + "}\n";
  write_file_bytes(expected, lines);
  ChildResult made = run_child(bin_path("dbftool"),
                               {"create", table, "--structure",
                                R"([{"name":"id","type":"N","width":8},{"name":"meno","type":"C","width":20}])"});
  ASSERT_EQ(made.exit_status, 0) << made.err;
  ChildResult filled = run_child(bin_path("dbftool"), {"append", table}, lines);
  ASSERT_EQ(filled.exit_status, 0) << filled.err;
  expect_sound(table);
  ChildResult r = run_child("/usr/bin/python3",
                            {ZARN_SOURCE_DIR "/tests/runtime/dbf/foreign_reads.py", expected, table, "1250"});
  EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
}

// Two handles of one exclusive open share the file: what one gathers, the other reads, changes
// and appends after, in order.
TEST(AppendBlocks, AnotherHandleOfTheProcessSeesTheGatheredRecords) {
  TempDir dir;
  const std::string path = dir.file("DVA.DBF");
  auto a = Table::create(path, {{"ID", 'N', 8, 0}, {"MENO", 'C', 20, 0}});
  for (int i = 1; i <= 100; ++i) a->append({Value::number(i), Value::text(name_of(i))});
  auto b = Table::open(path, OpenOptions{true, false});
  EXPECT_EQ(b->record_count(), 100u);
  b->go_to(100);
  EXPECT_EQ(b->number(0), 100);

  for (int i = 101; i <= 150; ++i) a->append({Value::number(i), Value::text(name_of(i))});
  b->go_bottom();
  EXPECT_EQ(b->recno(), 150u);
  b->replace(1, Value::text("zmeneny"));  // a record a gathered
  b->append({Value::number(151), Value::text(name_of(151))});
  a->append({Value::number(152), Value::text(name_of(152))});

  a->go_to(150);
  EXPECT_EQ(a->value(1).as_text().substr(0, 7), "zmeneny");
  b.reset();
  a.reset();
  auto t = Table::open(path);
  ASSERT_EQ(t->record_count(), 152u);
  for (t->go_top(); !t->eof(); t->skip()) ASSERT_EQ(t->number(0), t->recno());
  t.reset();
  expect_sound(path);
}

// Under the file lock of a shared open the records wait too; releasing the lock writes them,
// so the next holder of the lock appends after them.
TEST(AppendBlocks, ReleasingTheFileLockWritesWhatWasGathered) {
  TempDir dir;
  const std::string path = dir.file("ZAMOK.DBF");
  Table::create(path, {{"ID", 'N', 8, 0}, {"MENO", 'C', 20, 0}}).reset();
  auto a = Table::open(path, OpenOptions{false, false});
  auto b = Table::open(path, OpenOptions{false, false});
  ASSERT_TRUE(a->lock_file());
  for (int i = 1; i <= 10; ++i) a->append({Value::number(i), Value::text(name_of(i))});
  a->unlock_all();
  ASSERT_TRUE(b->lock_file());
  b->append({Value::number(11), Value::text(name_of(11))});
  b->unlock_all();
  EXPECT_EQ(a->record_count(), 11u);
  for (a->go_top(); !a->eof(); a->skip()) ASSERT_EQ(a->number(0), a->recno());
}

// Open exclusively, a record appended and unlocked (a journal entry) is in the file at once.
TEST(AppendBlocks, UnlockingWritesWhatAnExclusiveOpenGathered) {
  TempDir dir;
  const std::string path = dir.file("DENNIK.DBF");
  auto t = Table::create(path, {{"ID", 'N', 8, 0}, {"MENO", 'C', 20, 0}});
  ASSERT_TRUE(t->lock_file());
  t->append({Value::number(1), Value::text(name_of(1))});
  t->unlock_all();
  const std::string bytes = read_file_bytes(path);
  EXPECT_EQ(uint8_t(bytes[4]), 1);
  EXPECT_NE(bytes.find(name_of(1)), std::string::npos);
}

}  // namespace
