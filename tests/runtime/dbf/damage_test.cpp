// Damaged files are normal input: each gives one run-time error that says where.
#include <gtest/gtest.h>

#include "runtime/dbf/check.h"
#include "runtime/dbf/table.h"
#include "runtime/error/runtime_error.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

using runtime::RuntimeError;
using runtime::dbf::Table;
using runtime::dbf::Value;
namespace error = runtime::error;

namespace {

// A good table of three records with a memo, as bytes: header 32 + 2*32 + 1 + 263 = 360,
// record 1 + 6 + 4 = 11.
struct Fixture {
  TempDir dir;
  std::string path = dir.file("FAKTURY.DBF");
  std::string memo_path = dir.file("FAKTURY.FPT");
  std::string table, memo;
  Fixture() {
    {
      auto t = Table::create(path, {{"CISLO", 'C', 6, 0}, {"POZN", 'M', 0, 0}});
      for (const char* c : {"A1", "A2", "A3"}) t->append({Value::text(c), Value::text(std::string("memo ") + c)});
    }
    table = read_file_bytes(path);
    memo = read_file_bytes(memo_path);
  }
  std::pair<int, std::string> open_and_read() {
    try {
      auto t = Table::open(path);
      for (t->go_top(); !t->eof(); t->skip()) t->value(1);
      return {0, ""};
    } catch (const RuntimeError& e) {
      return {e.number(), e.what()};
    }
  }
};

void put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (8 * i));
}
void put32be(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (8 * (3 - i)));
}

TEST(Damage, EachDamageGivesItsErrorAndSaysWhere) {
  struct Case {
    const char* what;
    std::function<void(std::string& table, std::string& memo)> damage;
    int error;
    const char* where;  // part of the message
  } cases[] = {
      {"intact", [](std::string&, std::string&) {}, 0, ""},
      {"type byte of another writer", [](std::string& t, std::string&) { t[0] = char(0xF5); }, 0, ""},
      {"no end-of-file byte", [](std::string& t, std::string&) { t.pop_back(); }, 0, ""},
      {"count too high", [](std::string& t, std::string&) { put32(t, 4, 4); }, error::kTableCorrupted,
       "offset 4 says 4 records"},
      {"count too low", [](std::string& t, std::string&) { put32(t, 4, 2); }, error::kTableCorrupted,
       "gives 3"},
      {"garbage after the records", [](std::string& t, std::string&) { t += std::string(30, 'x'); },
       error::kTableCorrupted, "partial record"},
      {"cut in the last record", [](std::string& t, std::string&) { t.resize(t.size() - 5); },
       error::kTableCorrupted, "offset 4"},
      {"count absurd", [](std::string& t, std::string&) { put32(t, 4, 0xFFFFFFFF); },
       error::kTableCorrupted, "offset 4"},
      {"shorter than a header", [](std::string& t, std::string&) { t.resize(20); }, error::kNotATable,
       "32 bytes"},
      {"empty file", [](std::string& t, std::string&) { t.clear(); }, error::kNotATable, "32 bytes"},
      {"header length too small", [](std::string& t, std::string&) { t[8] = 10; t[9] = 0; },
       error::kNotATable, "offset 8"},
      {"header length past the end", [](std::string& t, std::string&) { t[8] = char(0xFF); t[9] = char(0x7F); },
       error::kNotATable, "offset 8"},
      {"record length wrong", [](std::string& t, std::string&) { t[10] = 12; }, error::kNotATable,
       "offset 10"},
      {"field list not ended", [](std::string& t, std::string&) { t[96] = 'X'; }, error::kNotATable,
       "offset 96"},
      {"field list runs into the records", [](std::string& t, std::string&) { t[96] = 'X'; t[8] = 100; t[9] = 0; t[10] = 11; },
       error::kNotATable, "runs past"},
      {"field without a name", [](std::string& t, std::string&) { t[64] = 0; }, error::kNotATable,
       "offset 64"},
      {"date field of width 3", [](std::string& t, std::string&) { t[32 + 11] = 'D'; }, error::kNotATable,
       "CISLO"},
      {"memo file missing", [](std::string&, std::string& m) { m = "<gone>"; }, error::kMemoInvalid,
       "missing"},
      {"memo file too short", [](std::string&, std::string& m) { m.resize(5); }, error::kMemoInvalid,
       "header"},
      {"memo block size 0", [](std::string&, std::string& m) { m[6] = m[7] = 0; }, error::kMemoInvalid,
       "offset 6"},
      {"memo pointer past the end", [](std::string& t, std::string&) { put32(t, 360 + 7, 100000); },
       error::kMemoInvalid, "block 100000"},
      {"memo length past the end", [](std::string&, std::string& m) { put32be(m, 512 + 4, 1 << 30); },
       error::kMemoInvalid, "beyond the end"},
  };
  for (const Case& c : cases) {
    Fixture f;
    std::string table = f.table, memo = f.memo;
    c.damage(table, memo);
    write_file_bytes(f.path, table);
    if (memo == "<gone>") std::remove(f.memo_path.c_str());
    else write_file_bytes(f.memo_path, memo);
    auto [number, message] = f.open_and_read();
    EXPECT_EQ(number, c.error) << c.what << ": " << message;
    EXPECT_NE(message.find(c.where), std::string::npos) << c.what << ": " << message;
    if (number) {
      EXPECT_NE(message.find("FAKTURY"), std::string::npos) << "names the file: " << message;
    }
  }
}

// The memo file's next free block: the three memos of the fixture end at block 11 of 64 bytes
// (704 bytes); the header fills blocks 0 to 7.
TEST(Damage, ADamagedNextFreeBlockIsReportedAndNeverWrittenAt) {
  struct Case {
    uint32_t next_free;
    const char* problem;  // what check says; "" when the pointer is sound
  } cases[] = {
      {0, "lies in the header"},          {1, "lies in the header"},  {2, "lies in the header"},
      {7, "lies in the header"},          {13, "beyond the end"},     {0xFFFFFFFF, "beyond the end"},
      {11, ""},                           {12, ""},  // the end, and one block past it (a short last memo)
  };
  for (const Case& c : cases) {
    Fixture f;
    std::string memo = f.memo;
    put32be(memo, 0, c.next_free);
    write_file_bytes(f.memo_path, memo);
    std::string said;
    for (const auto& p : runtime::dbf::check_table(f.path)) said += p + "\n";
    std::string label = "next free " + std::to_string(c.next_free) + ": ";
    auto t = Table::open(f.path);  // reading needs no next free block
    t->go_to(1);
    EXPECT_EQ(t->value(1).as_text(), "memo A1") << label;
    if (*c.problem == 0) {
      EXPECT_EQ(said, "") << label;
      t->append({Value::text("A4"), Value::text("memo A4")});
      EXPECT_EQ(t->value(1).as_text(), "memo A4") << label;
      continue;
    }
    EXPECT_NE(said.find(std::string("FAKTURY.FPT: next free block ") + std::to_string(c.next_free)),
              std::string::npos) << label << said;
    EXPECT_NE(said.find(c.problem), std::string::npos) << label << said;
    for (auto write : {std::function<void()>([&] { t->append({Value::text("A4"), Value::text("memo A4")}); }),
                       std::function<void()>([&] { t->go_to(1), t->replace(1, Value::text(std::string(200, 'x'))); })}) {
      try {
        write();
        ADD_FAILURE() << label << "written";
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), error::kMemoInvalid) << label << e.what();
        EXPECT_NE(std::string(e.what()).find("FAKTURY.FPT"), std::string::npos) << e.what();
      }
    }
    t.reset();
    EXPECT_EQ(read_file_bytes(f.memo_path), memo) << label << "the memo file is untouched";
    EXPECT_EQ(read_file_bytes(f.path), f.table) << label << "no record was added";
  }
}

// A table with a DBT memo file as python3-dbf writes it: ten-digit memo pointers, header 97
// bytes, records of 15, record 1's pointer at offset 102.
void python_db3_table(const std::string& path) {
  ChildResult made = run_child("/usr/bin/python3",
                               {"-c",
                                "import dbf, sys\n"
                                "t = dbf.Table(sys.argv[1], 'cislo C(4); pozn M', dbf_type='db3')\n"
                                "t.open(dbf.READ_WRITE)\n"
                                "t.append(('A1', 'memo one')); t.append(('A2', 'memo two'))\n"
                                "t.close()\n",
                                path});
  ASSERT_EQ(made.exit_status, 0) << made.err;
}

TEST(Damage, ADamagedNextFreeBlockOfADbtMemoIsNeverWrittenAt) {
  TempDir dir;
  std::string path = dir.file("P3.DBF"), memo_path = dir.file("P3.DBT");
  ASSERT_NO_FATAL_FAILURE(python_db3_table(path));
  for (uint32_t next_free : {0u, 0xFFFFFFFFu}) {
    std::string memo = read_file_bytes(memo_path);
    put32(memo, 0, next_free);  // little-endian in a DBT file
    write_file_bytes(memo_path, memo);
    std::string said;
    for (const auto& p : runtime::dbf::check_table(path)) said += p + "\n";
    EXPECT_NE(said.find("next free block " + std::to_string(next_free)), std::string::npos) << said;
    try {
      Table::open(path)->append({Value::text("A3"), Value::text("memo three")});
      ADD_FAILURE() << next_free << ": written";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), error::kMemoInvalid) << e.what();
    }
    EXPECT_EQ(read_file_bytes(memo_path), memo) << next_free;
  }
}

// Ten-digit memo pointers have one reading.
TEST(Damage, TenDigitMemoPointersHaveOneReading) {
  using namespace std::string_literals;
  TempDir dir;
  std::string path = dir.file("P3.DBF");
  ASSERT_NO_FATAL_FAILURE(python_db3_table(path));
  const std::string good = read_file_bytes(path);
  ASSERT_EQ(good.substr(102, 10), "         1");
  struct Case {
    std::string pointer;
    const char* memo;  // what record 1 reads; nullptr: damage
  } cases[] = {
      {"         1", "memo one"},
      {"0000000001", "memo one"},
      {"1         ", "memo one"},
      {"        1\0"s, "memo one"},
      {std::string(10, '\0'), ""},
      {"         \0"s, ""},
      {"       1 2", nullptr},
      {"      1\0" "2 "s, nullptr},
      {"9999999999", nullptr},
      {"     -1   ", nullptr},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    bytes.replace(102, 10, c.pointer);
    write_file_bytes(path, bytes);
    std::string label = "pointer \"" + c.pointer + "\"";
    ChildResult check = run_child(bin_path("dbftool"), {"check", path});
    try {
      auto t = Table::open(path);
      std::string memo = t->value(1).as_text();
      ASSERT_NE(c.memo, nullptr) << label << " read as " << memo;
      EXPECT_EQ(memo, c.memo) << label;
      EXPECT_EQ(check.exit_status, 0) << label << check.out << check.err;
    } catch (const RuntimeError& e) {
      ASSERT_EQ(c.memo, nullptr) << label << ": " << e.what();
      EXPECT_EQ(e.number(), error::kTableCorrupted) << e.what();
      for (const char* part : {"P3.DBF", "POZN", "offset 102"})
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
      EXPECT_EQ(check.exit_status, 1) << label;
      EXPECT_NE(check.out.find("offset 102"), std::string::npos) << label << check.out << check.err;
      EXPECT_EQ(check.err, "") << label;
    }
  }
}

TEST(Damage, FlippedHeaderBytesNeverCrash) {
  Fixture f;
  for (size_t at = 0; at < 360 + 33; ++at) {
    for (uint8_t bits : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
      std::string table = f.table;
      table[at] = char(table[at] ^ bits);
      write_file_bytes(f.path, table);
      f.open_and_read();  // an error or a table, never a crash (run under ASan)
    }
  }
}

}  // namespace
