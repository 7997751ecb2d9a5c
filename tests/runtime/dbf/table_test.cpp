#include "runtime/dbf/table.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/dbf/codepage.h"
#include "runtime/disk/host_path.h"
#include "runtime/error/runtime_error.h"
#include "tests/runtime/dbf/sound.h"
#include "tests/support/error_number.h"
#include "tests/support/temp_dir.h"

using runtime::RuntimeError;
using runtime::dbf::CreateOptions;
using runtime::dbf::FieldSpec;
using runtime::dbf::OpenOptions;
using runtime::dbf::Table;
using runtime::dbf::Value;
namespace error = runtime::error;

namespace {

uint32_t le32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 |
         uint32_t(uint8_t(s[at + 2])) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}
uint16_t le16(const std::string& s, size_t at) {
  return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8);
}

const std::vector<FieldSpec> kAllTypes = {
    {"MENO", 'C', 12, 0}, {"SUMA", 'N', 10, 2}, {"KURZ", 'F', 12, 4}, {"DATUM", 'D', 0, 0},
    {"PLATI", 'L', 0, 0}, {"CAS", 'T', 0, 0},   {"POZN", 'M', 0, 0},  {"POCET", 'I', 0, 0},
    {"CENA", 'Y', 0, 0},  {"PODIEL", 'B', 0, 2},
};

TEST(Table, HeaderLayoutOfBothTypes) {
  TempDir dir;
  for (uint8_t type : {uint8_t{0x30}, uint8_t{0x03}}) {
    std::string path = dir.file(type == 0x30 ? "T48.DBF" : "T3.DBF");
    {
      auto t = Table::create(path, {{"MENO", 'C', 10, 0}, {"SUMA", 'N', 8, 2}},
                             CreateOptions{type, 852});
      t->append({Value::text("AB"), Value::number(1.5)});
    }
    expect_sound(path);
    std::string bytes = read_file_bytes(path);
    uint32_t header = 32 + 2 * 32 + 1 + (type == 0x30 ? 263 : 0);
    EXPECT_EQ(uint8_t(bytes[0]), type);
    EXPECT_EQ(le32(bytes, 4), 1u);
    EXPECT_EQ(le16(bytes, 8), header);
    EXPECT_EQ(le16(bytes, 10), 1 + 10 + 8);
    EXPECT_EQ(uint8_t(bytes[29]), 100) << "mark of 852";
    EXPECT_EQ(bytes.substr(32, 5), std::string("MENO\0", 5));
    EXPECT_EQ(bytes[32 + 11], 'C');
    EXPECT_EQ(uint8_t(bytes[32 + 16]), 10);
    EXPECT_EQ(uint8_t(bytes[64 + 17]), 2) << "decimals of SUMA";
    EXPECT_EQ(le32(bytes, 64 + 12), 11u) << "field offset in the record";
    EXPECT_EQ(bytes[32 + 64], '\x0D');
    ASSERT_EQ(bytes.size(), header + 19 + 1);
    EXPECT_EQ(bytes.substr(header, 19), " AB            1.50");
    EXPECT_EQ(bytes.back(), '\x1A');
    EXPECT_EQ(uint8_t(bytes[28]), 0) << "no memo, no index";
    Table::open(path)->set_structural_index(true);
    EXPECT_EQ(uint8_t(read_file_bytes(path)[28]), 1);
    EXPECT_TRUE(Table::open(path)->has_structural_index());
  }
}

TEST(Table, EveryTypeSurvivesWriteAndReopen) {
  TempDir dir;
  std::string path = dir.file("VSETKO.DBF");
  int32_t day = runtime::dbf::julian_day(2024, 2, 29);
  std::vector<Value> row = {
      Value::text(runtime::dbf::from_utf8("Žltý kôň", 1250)),
      Value::number(-1234.5),
      Value::number(3.1416),
      Value::date(day),
      Value::logical(true),
      Value::datetime(day, (13 * 3600 + 14 * 60 + 15) * 1000),
      Value::text(std::string(300, 'x') + runtime::dbf::from_utf8("ľščťžýáíé", 1250)),
      Value::number(-2147483648.0),
      Value::number(922337203685.4775),
      Value::number(0.1),
  };
  {
    auto t = Table::create(path, kAllTypes);
    t->append(row);
    t->append_blank();
  }
  auto t = Table::open(path);
  ASSERT_EQ(t->record_count(), 2u);
  t->go_to(1);
  for (int i = 0; i < t->field_count(); ++i) {
    Value v = t->value(i);
    if (row[i].kind() == Value::Kind::kNumber && kAllTypes[i].type == 'Y')
      EXPECT_NEAR(v.as_number(), row[i].as_number(), 1e-4) << kAllTypes[i].name;
    else
      EXPECT_EQ(v.kind() == Value::Kind::kText ? Value::text(v.as_text().substr(0, row[i].as_text().size())) : v,
                row[i]) << kAllTypes[i].name;
  }
  EXPECT_EQ(t->value(0).as_text().size(), 12u) << "character fields keep their trailing blanks";
  t->go_to(2);
  for (int i = 0; i < t->field_count(); ++i) EXPECT_TRUE(t->is_blank(i)) << kAllTypes[i].name;
  EXPECT_TRUE(t->value("PLATI").is_null());
  EXPECT_EQ(t->value("DATUM"), Value::date(0));
  EXPECT_EQ(t->value("POZN"), Value::text(""));
  t.reset();
  expect_sound(path);
}

TEST(Table, NumbersAreFormattedToTheFieldOrRefused) {
  TempDir dir;
  auto t = Table::create(dir.file("N.DBF"), {{"N", 'N', 6, 2}, {"I", 'I', 0, 0}});
  t->append_blank();
  struct Case {
    double value;
    const char* stored;  // nullptr: numeric overflow
  } cases[] = {
      {1.005, "  1.00"}, {-0.001, "  0.00"}, {999.99, "999.99"}, {-99.99, "-99.99"},
      {1000, nullptr},   {-100, nullptr},
  };
  for (const Case& c : cases) {
    int err = error_of([&] { t->replace(0, Value::number(c.value)); });
    if (c.stored) {
      EXPECT_EQ(err, 0) << c.value;
      EXPECT_EQ(t->bytes(0), c.stored) << c.value;
    } else {
      EXPECT_EQ(err, error::kNumericOverflow) << c.value;
    }
  }
  EXPECT_EQ(error_of([&] { t->replace(1, Value::number(4e9)); }), error::kNumericOverflow);
  EXPECT_EQ(error_of([&] { t->replace(0, Value::text("1")); }), error::kInvalidArgument);
}

// An append writes its values onto a blank record and a replace over the old ones: both must
// leave the same bytes, blanks and rounding included.
TEST(Table, AppendAndReplaceStoreTheSameBytes) {
  TempDir dir;
  auto t = Table::create(dir.file("S.DBF"), {{"A", 'N', 8, 0}, {"B", 'N', 12, 2}, {"C", 'N', 10, 4},
                                             {"D", 'F', 20, 9}, {"E", 'C', 10, 0}, {"F", 'D', 0, 0}});
  struct Case {
    double a, b, c, d;
    const char* text;
    int32_t day;
    const char* stored;  // the record after its deletion flag
  } cases[] = {
      // halves that a double holds exactly, rounded away from zero; a negative that rounds
      // to zero is stored without its sign; the widest values fill their fields
      {0, 0, 0, 0, "", 0, "       0        0.00    0.0000         0.000000000                  "},
      {12345678, -0.125, 0.03125, -1.5, "abc", 2451545,
       "12345678       -0.13    0.0313        -1.500000000abc       20000101"},
      {-2.5, 123456789.5, -0.000030517578125, 0.5, "0123456789", 1721426,
       "      -3123456789.50    0.0000         0.500000000012345678900010101"},
      {0.5, 0.375, 1234.5, 1234567.25, "x", 5373484,
       "       1        0.38 1234.5000   1234567.250000000x         99991231"},
  };
  for (const Case& c : cases) {
    const std::vector<Value> values = {Value::number(c.a), Value::number(c.b), Value::number(c.c),
                                       Value::number(c.d), Value::text(c.text), Value::date(c.day)};
    t->append(values);
    EXPECT_EQ(t->record_bytes().substr(1), c.stored) << c.stored << " appended";
    // Over a record of other values, so that every shorter value must blank what it leaves.
    t->append(std::vector<Value>{Value::number(-1234567), Value::number(-123456.78), Value::number(-1234.5678),
                                 Value::number(-12345678.123456789), Value::text("XXXXXXXXXX"),
                                 Value::date(2460000)});
    for (size_t i = 0; i < values.size(); ++i) t->replace(static_cast<int>(i), values[i]);
    EXPECT_EQ(t->record_bytes().substr(1), c.stored) << c.stored << " replaced";
  }
}

// A change of one field, of the deletion flag or of the last byte reaches the file as the
// record holds it, whether the table writes it at once (shared) or gathers it (exclusive).
TEST(Table, EachChangeReachesTheFileAsTheRecordHoldsIt) {
  TempDir dir;
  const std::string path = dir.file("W.DBF");
  Table::create(path, {{"A", 'C', 3, 0}, {"B", 'N', 9, 2}, {"C", 'C', 17, 0}, {"D", 'L', 0, 0}})->close();
  for (bool shared : {true, false}) {
    auto t = Table::open(path, OpenOptions{!shared, false});
    t->append({Value::text("abc"), Value::number(1234.5), Value::text("seventeen letters"), Value::logical(true)});
    const uint32_t at = t->header_length() + (t->recno() - 1) * t->record_length();
    struct Change {
      int field;  // -1: delete, -2: recall
      Value value;
    } changes[] = {{1, Value::number(1234.75)}, {2, Value::text("seventeen letterz")}, {3, Value::logical(false)},
                   {0, Value::text("x")},       {-1, Value()},                       {2, Value::text("")},
                   {-2, Value()},               {1, Value::number(-0.01)}};
    for (const Change& c : changes) {
      if (c.field == -1) t->mark_deleted();
      else if (c.field == -2) t->recall();
      else t->replace(c.field, c.value);
      const std::string held(t->record_bytes());
      if (shared) {
        EXPECT_EQ(read_file_bytes(path).substr(at, held.size()), held) << held;
      }
    }
    const std::string held(t->record_bytes());
    t->close();
    EXPECT_EQ(read_file_bytes(path).substr(at, held.size()), held) << (shared ? "shared" : "exclusive");
  }
}

// Navigation as a table of states after each step.
TEST(Table, NavigationStates) {
  TempDir dir;
  auto t = Table::create(dir.file("NAV.DBF"), {{"A", 'N', 3, 0}});
  struct Step {
    const char* what;
    std::function<void()> run;
    uint32_t recno;
    bool bof, eof;
    int error;
  };
  std::vector<Step> empty = {
      {"open", [] {}, 1, true, true, 0},
      {"top", [&] { t->go_top(); }, 1, true, true, 0},
      {"bottom", [&] { t->go_bottom(); }, 1, true, true, 0},
      {"skip", [&] { t->skip(1); }, 1, true, true, error::kEndOfFile},
      {"go 1", [&] { t->go_to(1); }, 1, true, true, error::kRecordOutOfRange},
  };
  for (const Step& s : empty) {
    EXPECT_EQ(error_of(s.run), s.error) << s.what;
    EXPECT_EQ(t->recno(), s.recno) << s.what;
    EXPECT_EQ(t->bof(), s.bof) << s.what;
    EXPECT_EQ(t->eof(), s.eof) << s.what;
  }
  for (int i = 1; i <= 3; ++i) t->append({Value::number(i)});
  std::vector<Step> three = {
      {"top", [&] { t->go_top(); }, 1, false, false, 0},
      {"skip -1", [&] { t->skip(-1); }, 1, true, false, 0},
      {"skip -1 at bof", [&] { t->skip(-1); }, 1, true, false, error::kBeginningOfFile},
      {"skip 2", [&] { t->skip(2); }, 3, false, false, 0},
      {"skip", [&] { t->skip(1); }, 4, false, true, 0},
      {"skip at eof", [&] { t->skip(1); }, 4, false, true, error::kEndOfFile},
      {"skip -1 from eof", [&] { t->skip(-1); }, 3, false, false, 0},
      {"skip 10", [&] { t->skip(10); }, 4, false, true, 0},
      {"bottom", [&] { t->go_bottom(); }, 3, false, false, 0},
      {"skip -10", [&] { t->skip(-10); }, 1, true, false, 0},
      {"go 2", [&] { t->go_to(2); }, 2, false, false, 0},
      {"go 4", [&] { t->go_to(4); }, 2, false, false, error::kRecordOutOfRange},
  };
  for (const Step& s : three) {
    EXPECT_EQ(error_of(s.run), s.error) << s.what;
    EXPECT_EQ(t->recno(), s.recno) << s.what;
    EXPECT_EQ(t->bof(), s.bof) << s.what;
    EXPECT_EQ(t->eof(), s.eof) << s.what;
  }
  t->go_to(2);
  EXPECT_EQ(t->number(0), 2);
  t->go_bottom();
  t->skip(1);
  EXPECT_TRUE(t->is_blank(0)) << "the record at end of file is blank";
}

TEST(Table, DeletePackAndZapKeepTheMemoFileInStep) {
  TempDir dir;
  std::string path = dir.file("POZN.DBF");
  std::string memo_path = dir.file("POZN.FPT");
  {
    auto t = Table::create(path, {{"K", 'N', 4, 0}, {"TEXT", 'M', 0, 0}});
    for (int i = 1; i <= 6; ++i) t->append({Value::number(i), Value::text(std::string(100 * i, char('a' + i)))});
    for (uint32_t r : {2u, 3u, 5u}) {
      t->go_to(r);
      t->mark_deleted();
    }
    t->go_to(3);
    t->recall();
    t->go_to(5);
    EXPECT_TRUE(t->deleted()) << "deleted records stay visible";
  }
  size_t memo_before = read_file_bytes(memo_path).size();
  {
    auto t = Table::open(path);
    t->pack();
    ASSERT_EQ(t->record_count(), 4u);
    std::vector<int> keys;
    for (t->go_top(); !t->eof(); t->skip()) {
      keys.push_back(int(t->number(0)));
      EXPECT_EQ(t->value(1).as_text(), std::string(100 * keys.back(), char('a' + keys.back())));
      EXPECT_FALSE(t->deleted());
    }
    EXPECT_EQ(keys, (std::vector<int>{1, 3, 4, 6}));
  }
  EXPECT_LT(read_file_bytes(memo_path).size(), memo_before) << "the memos of removed records go";
  EXPECT_FALSE(runtime::disk::path_exists(path + ".pack"));
  {
    auto t = Table::open(path);
    EXPECT_EQ(t->record_count(), 4u);
    t->zap();
    EXPECT_EQ(t->record_count(), 0u);
    EXPECT_TRUE(t->eof());
    t->append({Value::number(9), Value::text("po zap")});
  }
  auto t = Table::open(path);
  ASSERT_EQ(t->record_count(), 1u);
  EXPECT_EQ(t->value(1).as_text(), "po zap");
  EXPECT_EQ(read_file_bytes(path).size(), t->header_length() + t->record_length() + 1);

  {
    auto again = Table::open(path, OpenOptions{false, false});
    EXPECT_TRUE(again->exclusive()) << "a second open joins this process's exclusive claim";
    EXPECT_EQ(error_of([&] { t->pack(); }), error::kFileInUse) << "open again in this process";
    EXPECT_EQ(error_of([&] { again->zap(); }), error::kFileInUse);
  }
  t.reset();
  auto shared = Table::open(path, OpenOptions{false, false});
  EXPECT_EQ(error_of([&] { shared->pack(); }), error::kExclusiveRequired);
  EXPECT_EQ(error_of([&] { shared->zap(); }), error::kExclusiveRequired);
  EXPECT_EQ(error_of([&] { Table::open(path); }), error::kFileInUse)
      << "an exclusive open cannot join this process's shared claim";
  expect_sound(path);
}

TEST(Table, MemoGrowsIntoANewBlockAndShrinksInPlace) {
  TempDir dir;
  auto t = Table::create(dir.file("M.DBF"), {{"TEXT", 'M', 0, 0}, {"BIN", 'M', 0, 0, true}});
  t->append({Value::text("short")});
  t->append({Value::text("other")});
  t->go_to(1);
  auto block = [&] {
    uint32_t b;
    std::memcpy(&b, t->bytes(0).data(), 4);
    return b;
  };
  uint32_t first = block();
  t->replace(0, Value::text(std::string(40, 's')));  // 8 + 40 still fits one 64-byte block
  EXPECT_EQ(block(), first);
  t->replace(0, Value::text(std::string(500, 'g')));
  uint32_t moved = block();
  EXPECT_GT(moved, first + 1) << "moved past the other record's memo";
  t->replace(0, Value::text("tiny"));
  EXPECT_EQ(block(), moved);
  t->go_to(2);
  EXPECT_EQ(t->value(0).as_text(), "other");
  t->go_to(1);
  EXPECT_EQ(t->value(0).as_text(), "tiny");

  std::string binary("\x00\x01\x8a\xff", 4);
  t->replace(1, Value::text(binary));
  EXPECT_EQ(t->raw(1), binary);
  t->replace(0, Value::null());
  EXPECT_TRUE(t->is_blank(0));
  t.reset();
  expect_sound(dir.file("M.DBF"));
}

TEST(Table, CodePageConvertedAtTheBoundaryUnlessRaw) {
  TempDir dir;
  std::string text = runtime::dbf::from_utf8("Čučoriedky ťahajú ľaliu", 1250);
  for (int cp : {1250, 852, 895}) {
    std::string path = dir.file("CP" + std::to_string(cp) + ".DBF");
    auto t = Table::create(path, {{"T", 'C', 30, 0}, {"B", 'C', 30, 0, true}}, CreateOptions{0x30, cp});
    t->append({Value::text(text), Value::text(text)});
    EXPECT_EQ(t->code_page(), cp);
    EXPECT_EQ(t->value(0).as_text().substr(0, text.size()), text);
    EXPECT_EQ(t->raw(0).substr(0, text.size()), runtime::dbf::from_shell(text, cp));
    EXPECT_EQ(t->raw(1).substr(0, text.size()), text) << "binary fields are not converted";
    if (cp != 1250) {
      EXPECT_NE(t->raw(0), t->raw(1));
    }
    t->replace_raw(0, std::string(30, '\xAC'));
    EXPECT_EQ(t->bytes(0), std::string(30, '\xAC'));
    t.reset();
    expect_sound(path);
  }
}

struct Recorder : runtime::dbf::TableObserver {
  std::vector<std::string> events;
  void after_append(Table&, uint32_t r) override { events.push_back("append " + std::to_string(r)); }
  void before_replace(Table& t, uint32_t r) override {
    events.push_back("before " + std::to_string(r) + " " + std::to_string(int(t.number(0))));
  }
  void after_replace(Table& t, uint32_t r) override {
    events.push_back("after " + std::to_string(r) + " " + std::to_string(int(t.number(0))));
  }
  void after_pack(Table&) override { events.push_back("pack"); }
  void after_zap(Table&) override { events.push_back("zap"); }
};

TEST(Table, ObserversSeeEveryChange) {
  TempDir dir;
  auto t = Table::create(dir.file("O.DBF"), {{"A", 'N', 3, 0}});
  Recorder r;
  t->add_observer(&r);
  t->append({Value::number(1)});
  t->replace(0, Value::number(7));
  t->mark_deleted();
  t->pack();
  t->zap();
  EXPECT_EQ(r.events, (std::vector<std::string>{"append 1", "before 1 1", "after 1 7", "before 1 7",
                                                "after 1 7", "pack", "zap"}));
}

// This test program has the table engine without the index layer: a table with a structural
// index beside it is not opened for writing unless the caller says it wants no upkeep.
TEST(Table, WritingWithoutTheIndexLayerIsRefusedUnlessAskedFor) {
  TempDir dir;
  const std::string path = dir.file("S.DBF");
  Table::create(path, {{"A", 'N', 3, 0}});
  write_file_bytes(dir.file("S.CDX"), std::string(1536, '\0'));
  EXPECT_EQ(error_of([&] { Table::open(path); }), error::kInvalidArgument);
  EXPECT_EQ(error_of([&] { Table::open(path, {.exclusive = false}); }), error::kInvalidArgument);
  EXPECT_EQ(error_of([&] { Table::open(path, {.read_only = true}); }), 0);
  auto t = Table::open(path, {.index_upkeep = false});
  t->append({Value::number(1)});
  EXPECT_EQ(t->index_upkeep(), nullptr);
}

TEST(Table, FullDiskLeavesTheTableAsItWas) {
  TempDir dir;
  std::string path = dir.file("PLNY.DBF");
  Table::create(path, {{"A", 'C', 100, 0}})->append({Value::text("one")});
  {
    // No room to set a block aside: the append writes at once, and fails at once.
    auto t = Table::open(path);
    t->set_write_budget_for_testing(50);
    EXPECT_EQ(error_of([&] { t->append({Value::text("two")}); }), error::kDiskFull);
    EXPECT_EQ(t->record_count(), 1u);
  }
  auto t = Table::open(path);
  EXPECT_EQ(t->record_count(), 1u);
  EXPECT_EQ(t->value(0).as_text().substr(0, 3), "one");
  t.reset();
  expect_sound(path);
}

// A block of gathered appends that cannot be written after all (its space was set aside, so
// an I/O error) is reported by close, and the table is as it was before the block.
TEST(Table, AFailedBlockOfAppendsIsReportedAndLeavesTheTableAsItWas) {
  TempDir dir;
  std::string path = dir.file("BLOK.DBF");
  Table::create(path, {{"A", 'C', 100, 0}})->append({Value::text("one")});
  auto t = Table::open(path);
  t->append({Value::text("two")});
  t->append({Value::text("three")});
  t->set_write_budget_for_testing(150);
  EXPECT_EQ(error_of([&] { t->close(); }), error::kDiskFull);
  t = Table::open(path);
  EXPECT_EQ(t->record_count(), 1u);
  EXPECT_EQ(t->value(0).as_text().substr(0, 3), "one");
  t.reset();
  expect_sound(path);
}

// The same for a block written while the next one fills: its error reaches the next append
// that waits for it, or close, and the table keeps the blocks before it.
TEST(Table, AFailedBlockWrittenInTheBackgroundIsReportedOnce) {
  const uint32_t per_block = (1024 * 1024) / 101;  // records of 1 + 100 bytes
  for (const char* reported_by : {"append", "close"}) {
    TempDir dir;
    std::string path = dir.file("BLOKY.DBF");
    auto t = Table::create(path, {{"A", 'C', 100, 0}});
    // Room for the first block and half the second, which is cut short.
    t->set_write_budget_for_testing(int64_t{per_block} * 101 * 3 / 2);
    for (uint32_t i = 1; i <= 2 * per_block; ++i) t->append({Value::text(std::to_string(i))});
    if (std::string(reported_by) == "append") {
      EXPECT_EQ(error_of([&] { t->append({Value::text("after")}); }), error::kDiskFull);
      EXPECT_EQ(t->record_count(), per_block);
      EXPECT_EQ(error_of([&] { t->close(); }), 0) << "reported once";
    } else {
      EXPECT_EQ(error_of([&] { t->close(); }), error::kDiskFull);
    }
    t = Table::open(path);
    EXPECT_EQ(t->record_count(), per_block) << reported_by;
    t->go_bottom();
    EXPECT_EQ(t->value(0).as_text().substr(0, 6), std::to_string(per_block) + " ") << reported_by;
    t.reset();
    expect_sound(path);
  }
}

TEST(Table, CreateRefusesBadStructures) {
  TempDir dir;
  struct Case {
    std::vector<FieldSpec> fields;
    const char* why;
  } cases[] = {
      {{}, "no fields"},
      {{{"ELEVENCHARS", 'C', 5, 0}}, "name too long"},
      {{{"A", 'C', 0, 0}}, "character width 0"},
      {{{"A", 'N', 5, 4}}, "decimals do not fit"},
      {{{"A", 'D', 10, 0}}, "date width is fixed"},
      {{{"A", 'X', 5, 0}}, "unknown type"},
      {{{"A", 'C', 5, 0}, {"a", 'N', 5, 0}}, "duplicate name"},
      {{{"1A", 'C', 5, 0}}, "name starts with a digit"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(error_of([&] { Table::create(dir.file("X.DBF"), c.fields); }), error::kInvalidArgument)
        << c.why;
}

}  // namespace
