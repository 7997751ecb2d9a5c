// The integrity check finds what is planted in a sound table.
#include "runtime/dbf/check.h"

#include <gtest/gtest.h>

#include "runtime/dbf/table.h"
#include "tests/support/temp_dir.h"

using runtime::dbf::Table;
using runtime::dbf::Value;

namespace {

TEST(Check, FindsEachPlantedProblem) {
  // Header 32 + 6*32 + 1 + 263 = 488; record: flag, N5 at 1, D at 6, L at 14, T at 15, M at 23, M at 27.
  const size_t kHeader = 488, kRecord = 31;
  struct Case {
    const char* what;
    size_t record, offset;
    std::string bytes;
    const char* finding;  // nullptr: sound
  } cases[] = {
      {"sound", 0, 0, "", nullptr},
      {"deletion flag", 1, 0, "X", "record 1: deletion flag 88"},
      {"number", 2, 1, "12a45", "record 2 field N: not a number"},
      {"date", 1, 6, "20230231", "record 1 field D: not a date"},
      {"logical", 2, 14, "x", "record 2 field L: not a logical"},
      {"datetime", 1, 15, std::string("\x01\x00\x00\x00\xff\xff\xff\xff", 8), "record 1 field T: not a datetime"},
      {"shared memo block", 2, 23, std::string("\x08\x00\x00\x00", 4), "also belongs to record 1"},
      {"memo past the end", 1, 23, std::string("\x40\x00\x00\x00", 4), "lies outside the file"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string path = dir.file("K.DBF");
    {
      auto t = Table::create(path, {{"N", 'N', 5, 0}, {"D", 'D', 0, 0}, {"L", 'L', 0, 0},
                                    {"T", 'T', 0, 0}, {"M", 'M', 0, 0}, {"M2", 'M', 0, 0}});
      t->append({Value::number(1), Value::date(runtime::dbf::julian_day(2024, 1, 31)), Value::logical(true),
                 Value::datetime(2460000, 1000), Value::text("first"), Value::text("x")});
      t->append({Value::number(2), Value::null(), Value::null(), Value::null(), Value::text("second")});
    }
    if (c.record) {
      std::string bytes = read_file_bytes(path);
      bytes.replace(kHeader + (c.record - 1) * kRecord + c.offset, c.bytes.size(), c.bytes);
      write_file_bytes(path, bytes);
    }
    std::string all;
    for (const auto& p : runtime::dbf::check_table(path)) all += p + "\n";
    if (!c.finding) EXPECT_EQ(all, "") << c.what;
    else EXPECT_NE(all.find(c.finding), std::string::npos) << c.what << ":\n" << all;
  }
}

}  // namespace
