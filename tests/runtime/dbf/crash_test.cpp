// A process killed while appending leaves a table that opens, or one that reports the damaged
// header (2091) that the header repair fixes; every record the count covers is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "runtime/dbf/table.h"
#include "runtime/error/runtime_error.h"
#include "tests/runtime/dbf/background.h"
#include "tests/runtime/dbf/sound.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

using runtime::RuntimeError;
using runtime::dbf::Table;
using runtime::dbf::Value;

namespace {

uint32_t stored_count_of(const std::string& path) {
  char head[8] = {};
  std::ifstream(path, std::ios::binary).read(head, sizeof head);
  return uint8_t(head[4]) | uint8_t(head[5]) << 8 | uint8_t(head[6]) << 16 | uint32_t(uint8_t(head[7])) << 24;
}

// Record r holds ID r and the memo "zaznam r": the table opens with every record its count
// covers complete, or reports the damaged header (2091) with the records of the block being
// written beyond the count (the last perhaps cut short), which dbftool repair recovers.
// Gives whether the header was damaged.
bool check_killed_appender(const std::string& path) {
  uint32_t count = 0;
  bool damaged = false;
  try {
    auto t = Table::open(path);
    count = t->record_count();
    for (t->go_top(); !t->eof(); t->skip()) {
      EXPECT_EQ(t->number(0), t->recno());
      EXPECT_EQ(t->value(1).as_text(), "zaznam " + std::to_string(t->recno()));
    }
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), runtime::error::kTableCorrupted) << e.what();
    damaged = true;
    std::string bytes = read_file_bytes(path);
    uint32_t header = uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8;
    uint32_t length = uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8;
    uint32_t stored = stored_count_of(path);
    uint32_t in_file = uint32_t((bytes.size() - header) / length);
    EXPECT_GT(in_file, stored) << e.what();
    for (uint32_t r = 1; r <= in_file; ++r)
      EXPECT_EQ(std::stoi(bytes.substr(header + (r - 1) * length + 1, 8)), int(r));
    ChildResult repair = run_child(bin_path("dbftool"), {"repair", path});
    EXPECT_EQ(repair.exit_status, 0) << repair.err;
    EXPECT_NE(repair.out.find("record count at offset 4: " + std::to_string(stored) + " -> " +
                              std::to_string(in_file)), std::string::npos) << repair.out;
    EXPECT_EQ(Table::open(path)->record_count(), in_file);
    count = stored;
  }
  EXPECT_GT(count, 0u) << "the writer got going before the kill";
  expect_sound(path);
  return damaged;
}

// A child process appends to a new table of `path` until the block hook, told each step of a
// block's write, kills it; the parent checks that it died by SIGKILL.
void append_until_killed(const std::string& path, std::function<void(std::string_view)> hook) {
  Table::create(path, {{"ID", 'N', 8, 0}, {"TEXT", 'M', 0, 0}});
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Table::set_block_hook_for_testing(std::move(hook));
    try {
      auto t = Table::open(path);
      for (int i = 1;; ++i) t->append({Value::number(i), Value::text("zaznam " + std::to_string(i))});
    } catch (...) {
    }
    _exit(4);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

// Waits until the header counts more than one record: a block of gathered ones was written
// (the first append under a file lock is written by itself).
void wait_for_records(const std::string& path) {
  for (int i = 0; i < 20000 && stored_count_of(path) <= 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(Crash, KilledWhileAppendingLosesNoWrittenRecord) {
  TempDir dir;
  std::string input = dir.file("in.jsonl");
  {
    std::string lines;
    for (int i = 1; i <= 400000; ++i)
      lines += "{\"ID\": " + std::to_string(i) + ", \"TEXT\": \"zaznam " + std::to_string(i) + "\"}\n";
    write_file_bytes(input, lines);
  }
  int damaged = 0;
  for (int delay_ms : {0, 3, 7, 15}) {
    std::string path = dir.file("CRASH" + std::to_string(delay_ms) + ".DBF");
    Table::create(path, {{"ID", 'N', 8, 0}, {"TEXT", 'M', 0, 0}});
    // Open exclusively, the appender gathers its records and writes them in blocks.
    Background writer(bin_path("dbftool"), {"append", path}, input);
    wait_for_records(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    writer.kill_now();
    damaged += check_killed_appender(path);
  }
  // Either outcome is allowed; record how often the kill fell between records and count.
  RecordProperty("damaged_headers", damaged);
}

// Killed after a block was written and before the count covered it (the second block, so
// that the count covers the first): the header is damaged, and every record of the block is
// whole and recovered by the repair.
TEST(Crash, KilledBetweenABlockAndItsCountLeavesTheBlockToTheRepair) {
  TempDir dir;
  std::string path = dir.file("BLOK.DBF");
  int blocks = 0;
  append_until_killed(path, [&](std::string_view step) {
    if (step == "written" && ++blocks == 2) raise(SIGKILL);
  });
  EXPECT_TRUE(check_killed_appender(path));
}

// Killed while the second block is being written and the appender, gone on with the next
// block, waits for it: the count covers the first block only, so the table opens as it is.
TEST(Crash, KilledWhileABlockIsInFlightLeavesTheCountBeforeIt) {
  TempDir dir;
  std::string path = dir.file("LET.DBF");
  int blocks = 0;
  append_until_killed(path, [&](std::string_view step) {
    if (step != "writing" || ++blocks < 2) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    raise(SIGKILL);
  });
  EXPECT_FALSE(check_killed_appender(path));
}

// Under its file lock a shared appender gathers as well: a reader in another process meanwhile
// sees whole records up to the count, and a kill leaves what the kill of an exclusive one does.
TEST(Crash, KilledWhileAppendingUnderAFileLockLosesNoWrittenRecord) {
  TempDir dir;
  int damaged = 0;
  for (int delay_ms : {0, 5, 20}) {
    std::string path = dir.file("LOCKED" + std::to_string(delay_ms) + ".DBF");
    Table::create(path, {{"ID", 'N', 8, 0}, {"TEXT", 'M', 0, 0}});
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        auto t = Table::open(path, runtime::dbf::OpenOptions{false, false});
        if (!t->lock_file()) _exit(3);
        for (int i = 1;; ++i) t->append({Value::number(i), Value::text("zaznam " + std::to_string(i))});
      } catch (...) {
      }
      _exit(4);
    }
    wait_for_records(path);
    {
      auto reader = Table::open(path, runtime::dbf::OpenOptions{false, true});
      uint32_t seen = reader->record_count();
      EXPECT_GT(seen, 0u);
      for (uint32_t r = 1; r <= seen; ++r) {
        reader->go_to(r);
        ASSERT_EQ(reader->number(0), r);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the appender stopped by itself: status " << status;
    damaged += check_killed_appender(path);
  }
  RecordProperty("damaged_headers", damaged);
}

}  // namespace

namespace {

using Rows = std::vector<std::pair<int, std::string>>;  // ID and memo of each record

Rows rows_of(const std::string& path) {
  Rows rows;
  auto t = Table::open(path);
  for (t->go_top(); !t->eof(); t->skip()) rows.emplace_back(int(t->number(0)), t->value(1).as_text());
  return rows;
}

// Runs the pack in a child process that kills itself with SIGKILL when the pack reaches step.
void pack_killed_at(const std::string& path, const std::string& step) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Table::set_pack_hook_for_testing([&](const char* reached) {
      if (step == reached) raise(SIGKILL);
    });
    try {
      Table::open(path)->pack();
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << step << ": status " << status;
}

TEST(Crash, KilledAtEachStepOfPackLeavesTheOldPairOrTheNewOne) {
  TempDir dir;
  struct Case {
    const char* step;
    bool packed;  // the state the next open must show
  } cases[] = {{"started", false},       {"synced", false},         {"committed", true},
               {"memo replaced", true},  {"table replaced", true},   {"done", true}};
  for (const Case& c : cases) {
    std::string path = dir.file("PACK.DBF");
    Rows old_rows, new_rows;
    {
      auto t = Table::create(path, {{"ID", 'N', 8, 0}, {"TEXT", 'M', 0, 0}});
      for (int i = 1; i <= 300; ++i) {
        std::string memo = std::string(size_t(i % 7) * 40 + 1, char('a' + i % 26)) + std::to_string(i);
        t->append({Value::number(i), Value::text(memo)});
        old_rows.emplace_back(i, memo);
        if (i % 3 == 0) t->mark_deleted();
        else new_rows.emplace_back(i, memo);
      }
    }
    pack_killed_at(path, c.step);
    EXPECT_EQ(rows_of(path), c.packed ? new_rows : old_rows) << c.step;
    for (const char* leftover : {"PACK.DBF.pack", "PACK.FPT.pack", "PACK.DBF.pack-commit"})
      EXPECT_FALSE(std::filesystem::exists(dir.file(leftover))) << c.step << ": " << leftover;
    expect_sound(path);
  }
}

TEST(Crash, LeftoversOfAPackThatNeverCommittedAreRemovedOnOpen) {
  TempDir dir;
  std::string path = dir.file("PACK.DBF");
  Table::create(path, {{"ID", 'N', 8, 0}})->append({Value::number(1)});
  const std::string table = read_file_bytes(path);
  // Killed while writing the marker: the packed table and the marker's temporary file are left.
  write_file_bytes(path + ".pack", "half a table");
  write_file_bytes(path + ".pack-commit.~4242-0.tmp", "pack comm");
  EXPECT_EQ(Table::open(path)->record_count(), 1u);
  EXPECT_FALSE(std::filesystem::exists(path + ".pack"));
  EXPECT_FALSE(std::filesystem::exists(path + ".pack-commit.~4242-0.tmp"));
  EXPECT_EQ(read_file_bytes(path), table);
}

TEST(Crash, AnUnreadableCommitMarkerIsDamageNotAGuess) {
  TempDir dir;
  std::string path = dir.file("PACK.DBF");
  Table::create(path, {{"ID", 'N', 8, 0}})->append({Value::number(1)});
  write_file_bytes(path + ".pack", "not a table");
  write_file_bytes(path + ".pack-commit", "something else\n");
  try {
    Table::open(path);
    ADD_FAILURE() << "opened";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), runtime::error::kTableCorrupted) << e.what();
  }
  EXPECT_TRUE(std::filesystem::exists(path + ".pack")) << "nothing is removed on a guess";
}

}  // namespace
