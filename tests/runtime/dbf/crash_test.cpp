// A process killed while appending leaves a table that opens, or one that reports the damaged
// header (2091) that the shell's header repair fixes; every record before the kill is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "runtime/dbf/table.h"
#include "runtime/error/runtime_error.h"
#include "tests/runtime/dbf/background.h"
#include "tests/runtime/dbf/sound.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

using runtime::RuntimeError;
using runtime::dbf::Table;

namespace {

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
    uint64_t empty = std::filesystem::file_size(path);
    Background writer(bin_path("dbftool"), {"append", path}, input);
    // Kill it at some moment after it got going (it starts slowly under the sanitizers).
    for (int i = 0; i < 10000 && std::filesystem::file_size(path) < empty + 100 * 10; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    writer.kill_now();

    uint32_t count = 0;
    bool opened = false;
    try {
      auto t = Table::open(path);
      count = t->record_count();
      for (t->go_top(); !t->eof(); t->skip()) {
        ASSERT_EQ(t->number(0), t->recno());
        ASSERT_EQ(t->value(1).as_text(), "zaznam " + std::to_string(t->recno()));
      }
      opened = true;
    } catch (const RuntimeError& e) {
      ASSERT_EQ(e.number(), runtime::error::kTableCorrupted) << e.what();
      ++damaged;
      // The header lags the records by the one being appended; what the file holds is intact.
      std::string bytes = read_file_bytes(path);
      uint32_t header = uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8;
      uint32_t length = uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8;
      uint32_t stored = uint8_t(bytes[4]) | uint8_t(bytes[5]) << 8 | uint8_t(bytes[6]) << 16;
      uint32_t in_file = uint32_t((bytes.size() - header) / length);
      EXPECT_EQ(in_file, stored + 1) << e.what();
      for (uint32_t r = 1; r <= in_file; ++r)
        ASSERT_EQ(std::stoi(bytes.substr(header + (r - 1) * length + 1, 8)), int(r));
      count = stored;
    }
    EXPECT_GT(count, 0u) << "the writer got going before the kill";
    if (opened) expect_sound(path);
  }
  // Either outcome is allowed; record how often the kill fell between record and count.
  RecordProperty("damaged_headers", damaged);
}

}  // namespace
