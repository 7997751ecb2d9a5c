// The header repair as dbftool runs it: the states a table's header can disagree with its
// file in, what check says of each, what repair changes, and when it refuses.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/dbf/table.h"
#include "tests/runtime/dbf/background.h"
#include "tests/runtime/dbf/sound.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

using runtime::dbf::Table;
using runtime::dbf::Value;

namespace {

ChildResult tool(const std::vector<std::string>& args) { return run_child(bin_path("dbftool"), args); }

void put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (8 * i));
}

// Twelve records of 50 bytes (C49), header 32 + 32 + 1 + 263 = 328.
std::string twelve_records(const std::string& path) {
  {
    auto t = Table::create(path, {{"TEXT", 'C', 49, 0}});
    for (int i = 1; i <= 12; ++i) t->append({Value::text("record " + std::to_string(i))});
  }
  return read_file_bytes(path);
}

TEST(HeaderRepair, EachStateIsNamedByCheckAndRepairedByRepair) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    const char* check_says;  // part of check's output ("" for a sound table)
    std::vector<std::string> changes;
    uint32_t records;  // after the repair
  } cases[] = {
      {"sound", [](std::string&) {}, "", {"nothing to repair"}, 12},
      {"a write stopped before the count", [](std::string& t) { put32(t, 4, 11); },
       "the header says 11 records, the file holds 12: a write stopped between the record and the count",
       {"record count at offset 4: 11 -> 12"}, 12},
      {"header says 10 of 12", [](std::string& t) { put32(t, 4, 10); }, "the header says 10 records, the file holds 12",
       {"record count at offset 4: 10 -> 12"}, 12},
      {"30 bytes of garbage", [](std::string& t) { t += std::string(30, 'x'); },
       "the header says 12 records, the file holds 12 and 31 bytes of a partial record",
       {"cut 30 bytes of a partial record, end-of-file byte at offset 928"}, 12},
      {"cut in the last record", [](std::string& t) { t.resize(t.size() - 21); },
       "the header says 12 records, the file holds 11 and 30 bytes",
       {"cut 29 bytes of a partial record, end-of-file byte at offset 878", "record count at offset 4: 12 -> 11"},
       11},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string path = dir.file("OPRAVA.DBF");
    std::string bytes = twelve_records(path);
    c.damage(bytes);
    write_file_bytes(path, bytes);
    ChildResult check = tool({"check", path});
    if (*c.check_says == 0) {
      EXPECT_EQ(check.exit_status, 0) << c.what << check.out;
    } else {
      EXPECT_EQ(check.exit_status, 1) << c.what;
      EXPECT_NE(check.out.find(std::string("header repair: ") + c.check_says), std::string::npos) << c.what << "\n" << check.out;
    }
    ChildResult repair = tool({"repair", path});
    EXPECT_EQ(repair.exit_status, 0) << c.what << repair.err;
    std::string expected;
    for (const auto& change : c.changes) expected += path + ": " + change + "\n";
    EXPECT_EQ(repair.out, expected) << c.what;
    EXPECT_EQ(tool({"check", path}).exit_status, 0) << c.what;
    auto t = Table::open(path);
    EXPECT_EQ(t->record_count(), c.records) << c.what;
    t->go_bottom();
    EXPECT_EQ(t->value(0).as_text().substr(0, 10), "record " + std::to_string(c.records) + (c.records < 10 ? "  " : " "))
        << c.what;
    t.reset();
    expect_sound(path);
  }
}

TEST(HeaderRepair, TheCodePageStep) {
  TempDir dir;
  std::string path = dir.file("ZNAK.DBF");
  std::string bytes = twelve_records(path);
  bytes[0] = char(0xF5);
  bytes[29] = 0;
  write_file_bytes(path, bytes);
  ChildResult repair = tool({"repair", path, "--codepage", "1250"});
  EXPECT_EQ(repair.exit_status, 0) << repair.err;
  EXPECT_EQ(repair.out, path + ": code page mark at offset 29: 0 -> 200\n" + path + ": table type at offset 0: 245 -> 48\n");
  bytes = read_file_bytes(path);
  EXPECT_EQ(uint8_t(bytes[0]), 48);
  EXPECT_EQ(uint8_t(bytes[29]), 200);
}

TEST(HeaderRepair, RefusedWhileTheTableIsOpenOrWithoutAHeader) {
  TempDir dir;
  std::string path = dir.file("OTVORENA.DBF");
  std::string bytes = twelve_records(path);
  {
    // Another process has the table open when the damage appears.
    Background holder(bin_path("dbftool"), {"lock", path, "--hold", "30"});
    ASSERT_TRUE(holder.wait_for_line("locked"));
    put32(bytes, 4, 11);
    write_file_bytes(path, bytes);
    ChildResult repair = tool({"repair", path});
    EXPECT_EQ(repair.exit_status, 1);
    EXPECT_EQ(repair.err.rfind("dbftool: error 1705", 0), 0u) << repair.err;
    EXPECT_EQ(read_file_bytes(path), bytes) << "nothing changed";
  }
  std::string junk = dir.file("JUNK.DBF");
  write_file_bytes(junk, "not a table at all");
  ChildResult repair = tool({"repair", junk});
  EXPECT_EQ(repair.exit_status, 1);
  EXPECT_EQ(repair.err.rfind("dbftool: error 15", 0), 0u) << repair.err;
  EXPECT_EQ(read_file_bytes(junk), "not a table at all");
}

}  // namespace
