// The header repair: counts from the file size, garbage cut off, marks restored; headers that
// cannot be repaired are refused with a message.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/tables/header_repair_dialog.h"
#include "shell/tables/opener_state.h"
#include "shell/util/text.h"
#include "tests/shell/tables/tables_fixture.h"
#include "tests/support/child_process.h"

using runtime::dbf::Value;

namespace {

constexpr int kYes = 6;

// A table of n records of 50 bytes (the deletion flag and a C49), in the company's data.
std::string table_of(const TablesTest& t, int n, const std::string& name = "DAMAGED.DBF") {
  const std::string path = t.host("FIRMA/DATA/" + name);
  std::vector<std::vector<Value>> rows;
  for (int i = 0; i < n; ++i) rows.push_back({Value::text("row " + std::to_string(i))});
  write_table(path, {{"text", 'C', 49}}, rows);
  return path;
}

void put_byte(std::string& bytes, size_t at, uint8_t v) { bytes[at] = static_cast<char>(v); }
void put_le32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
}
uint32_t le32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

void point_opener_at(const std::string& name) {
  zarn::tables::set_var_text("pt", "C:\\ZARN\\FIRMA\\DATA\\");
  zarn::tables::set_var_text("zarnnaz", name);
}

}  // namespace

TEST_F(TablesTest, WrongRecordCountIsShownAndRepaired) {
  const std::string path = table_of(*this, 12);
  std::string bytes = read_file_bytes(path);
  put_le32(bytes, 4, 10);
  write_file_bytes(path, bytes);
  point_opener_at("DAMAGED");
  zarn::MessBoxSeam::answer_next(kYes);
  zarn::tables::oprava15();
  const auto& calls = zarn::MessBoxSeam::calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].lines[0], zarn::t1250("uvádzaný počet záznamov: 10"));
  EXPECT_EQ(calls[0].lines[1], zarn::t1250("skutočný počet záznamov: 12"));
  EXPECT_EQ(calls[0].title, zarn::t1250("Oprava hlavičky súboru"));
  EXPECT_EQ(calls[1].lines[0], "Koniec opravy");
  EXPECT_EQ(le32(read_file_bytes(path), 4), 12u);
  EXPECT_EQ(runtime::dbf::Table::open(path)->record_count(), 12u);
}

TEST_F(TablesTest, GarbageAfterTheLastRecordIsCutOff) {
  const std::string path = table_of(*this, 3);
  std::string bytes = read_file_bytes(path);
  const size_t whole = bytes.size();
  bytes += std::string(30, 'x');
  write_file_bytes(path, bytes);
  const auto out = zarn::tables::repair_header(path, 1250, [](const auto&) { return kYes; });
  ASSERT_FALSE(out.refused) << out.reason;
  ASSERT_TRUE(out.state);
  EXPECT_EQ(out.state->record_length, 50u);
  // 30 bytes after the end-of-file byte: the file is cut by the 30 and ends with it again.
  const std::string after = read_file_bytes(path);
  EXPECT_EQ(after.size(), whole);
  EXPECT_EQ(after.back(), char{26});
  EXPECT_EQ(runtime::dbf::Table::open(path)->record_count(), 3u);
}

TEST_F(TablesTest, MissingCodePageMarkAndUnknownTypeAreRestored) {
  const std::string path = table_of(*this, 1);
  std::string bytes = read_file_bytes(path);
  put_byte(bytes, 29, 0);
  put_byte(bytes, 0, 0x07);
  write_file_bytes(path, bytes);
  const auto out = zarn::tables::repair_header(path, 1250, [](const auto&) { return kYes; });
  ASSERT_FALSE(out.refused) << out.reason;
  const std::string after = read_file_bytes(path);
  EXPECT_EQ(static_cast<uint8_t>(after[29]), 200);
  EXPECT_EQ(static_cast<uint8_t>(after[0]), 0x30);
}

// No division by a record length of 0, no patching: the box says so once.
TEST_F(TablesTest, HeaderWithRecordLengthZeroIsRefusedWithAMessage) {
  const std::string path = table_of(*this, 2);
  std::string bytes = read_file_bytes(path);
  bytes[10] = bytes[11] = 0;
  write_file_bytes(path, bytes);
  point_opener_at("DAMAGED");
  zarn::tables::oprava15();
  ASSERT_EQ(zarn::MessBoxSeam::calls().size(), 1u);
  EXPECT_EQ(zarn::MessBoxSeam::calls()[0].lines[0], zarn::t1250("hlavičku súboru nie je možné opraviť"));
  EXPECT_EQ(read_file_bytes(path), bytes);
}

TEST_F(TablesTest, RepairRefusesWhileAnotherProcessHasTheTableOpen) {
  const std::string path = table_of(*this, 4);
  FILE* holder = popen((bin_path("dbftool") + " lock " + path + " --hold 1").c_str(), "r");
  ASSERT_NE(holder, nullptr);
  char line[32] = {};
  ASSERT_NE(std::fgets(line, sizeof line, holder), nullptr);
  // The header goes wrong while the other process has the table open.
  std::string bytes = read_file_bytes(path);
  put_le32(bytes, 4, 1);
  write_file_bytes(path, bytes);
  const auto out = zarn::tables::repair_header(path, 1250, [](const auto&) { return kYes; });
  EXPECT_TRUE(out.refused);
  EXPECT_EQ(out.error, 1705);
  EXPECT_EQ(read_file_bytes(path), bytes);
  pclose(holder);
}

TEST_F(TablesTest, RedirectionTableBeyondRepairMayBeDeleted) {
  const std::string path = host("FIRMA/POMOCNE/cesty.dbf");
  write_table(path, {{"nazovalik", 'C', 10}, {"cesta", 'C', 60}}, {});
  std::string bytes = read_file_bytes(path);
  bytes += "garbage";
  write_file_bytes(path, bytes);
  zarn::tables::set_var_text("pt", "C:\\ZARN\\FIRMA\\POMOCNE\\");
  zarn::tables::set_var_text("zarnnaz", "CESTY");
  zarn::MessBoxSeam::answer_next(7);     // Nie: the count stays
  zarn::MessBoxSeam::answer_next(kYes);  // Áno: delete it
  zarn::tables::oprava15();
  ASSERT_EQ(zarn::MessBoxSeam::calls().size(), 2u);
  EXPECT_EQ(zarn::MessBoxSeam::calls()[1].title, zarn::t1250("Mazanie chybného súboru"));
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The maintenance program repairs without asking and says what it changed.
TEST_F(TablesTest, ZarnadmRepairPrintsItsChangesAndRefusesWhatItCannotRepair) {
  const std::string path = table_of(*this, 12);
  std::string bytes = read_file_bytes(path);
  put_le32(bytes, 4, 10);
  write_file_bytes(path, bytes);
  ChildResult r = run_child(bin_path("zarnadm"), {"repair", path});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out, "record count at offset 4: 10 -> 12\n");
  bytes = read_file_bytes(path);
  bytes[10] = bytes[11] = 0;
  write_file_bytes(path, bytes);
  r = run_child(bin_path("zarnadm"), {"repair", path});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.err.find("record length 0"), std::string::npos) << r.err;
}

// The caller's bytes go in first: here the right count, so nothing is left to ask.
TEST_F(TablesTest, BytesTheCallerPreparedAreWrittenBeforeTheRepairLooks) {
  const std::string path = table_of(*this, 12);
  std::string bytes = read_file_bytes(path);
  put_le32(bytes, 4, 10);
  write_file_bytes(path, bytes);
  point_opener_at("DAMAGED");
  auto& vars = zarn::publics().vars;
  vars.set("prep", zarn::Value::boolean(true));
  vars.set("buf", zarn::Value::character(std::string("\x0C\0\0\0", 4)));
  vars.set("bbeg", zarn::Value::numeric(4));
  zarn::tables::oprava15();
  ASSERT_EQ(zarn::MessBoxSeam::calls().size(), 1u);
  EXPECT_EQ(zarn::MessBoxSeam::calls()[0].lines[0], "Koniec opravy");
  EXPECT_EQ(le32(read_file_bytes(path), 4), 12u);
}
