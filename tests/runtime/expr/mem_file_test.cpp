// Saved-variables files: round trip, a file typed from the layout byte by byte, selection on
// save and restore, and damaged files.
#include "runtime/expr/mem_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "runtime/error/runtime_error.h"
#include "tests/support/error_number.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace zarn::expr;
namespace error = runtime::error;

std::string from_hex(const std::string& hex) {
  std::istringstream in(hex);
  std::string out, byte;
  while (in >> byte) out += static_cast<char>(std::stoi(byte, nullptr, 16));
  return out;
}

// CISLO = 1234.50, DATUM = {^2024-03-01}, MENO = "Novak", OK = .T., as the layout lays them out.
const std::string kFourVariables = from_hex(
    // name                            type  reserved    len dec reserved
    " 43 49 53 4C 4F 00 00 00 00 00 00  CE    00 00 00 00 07  02  00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 00 00 00 00 00 4A 93 40"  // 1234.5
    " 44 41 54 55 4D 00 00 00 00 00 00  C4    00 00 00 00 08  00  00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 00 00 00 80 69 C5 42 41"  // Julian day 2460371
    " 4D 45 4E 4F 00 00 00 00 00 00 00  C3    00 00 00 00 06  00  00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 4E 6F 76 61 6B 00"  // "Novak" and its closing 00h
    " 4F 4B 00 00 00 00 00 00 00 00 00  CC    00 00 00 00 01  00  00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 01"
    " 1A");

void expect_four(const VariableRegistry& vars) {
  ASSERT_TRUE(vars.defined("cislo") && vars.defined("datum") && vars.defined("meno") && vars.defined("ok"));
  EXPECT_EQ(vars.find("CISLO")->value.type, Type::kNumeric);
  EXPECT_EQ(vars.find("CISLO")->value.number, 1234.5);
  EXPECT_EQ(vars.find("CISLO")->value.decimals, 2);
  EXPECT_EQ(vars.find("DATUM")->value.type, Type::kDate);
  EXPECT_EQ(vars.find("DATUM")->value.stamp, julian_day(2024, 3, 1));
  EXPECT_EQ(vars.find("MENO")->value.text, "Novak");
  EXPECT_EQ(vars.find("OK")->value.type, Type::kLogical);
  EXPECT_TRUE(vars.find("OK")->value.logical);
}

TEST(MemFile, ReadsAndWritesTheLayoutByteForByte) {
  TempDir dir;
  write_file_bytes(dir.file("typed.mem"), kFourVariables);
  VariableRegistry vars;
  EXPECT_EQ(restore_variables(dir.file("typed.mem"), vars), 4u);
  expect_four(vars);
  EXPECT_EQ(save_variables(dir.file("ours.mem"), vars).saved, 4u);
  EXPECT_EQ(read_file_bytes(dir.file("ours.mem")), kFourVariables);
}

TEST(MemFile, RoundTripKeepsEveryValueTheLayoutHolds) {
  TempDir dir;
  VariableRegistry vars;
  const std::string long_text(300, 'x');  // a length above 255 uses the high byte
  std::string with_nul("a\0b\x8A", 4);     // any byte of a code page 1250 text, 00h too
  vars.set("kratky", Value::character("Ján"));
  vars.set("dlhy", Value::character(long_text));
  vars.set("prazdny", Value::character(""));
  vars.set("bajty", Value::character(with_nul));
  vars.set("zaporne", Value::numeric(-7, 0));
  vars.set("volne", Value::numeric(0.125));  // decimals as the value needs
  vars.set("peniaze", Value::money(-9223372036854775807LL));
  vars.set("nie", Value::boolean(false));
  vars.set("den", Value::date(julian_day(1999, 12, 31)));
  vars.set("bezdna", Value::date(0));
  // Not held by the layout: left out and named.
  vars.declare_array("pole", 2);
  vars.set("cas", Value::datetime(86400000));
  vars.set("nic", Value::null_of(Type::kNumeric));
  vars.set("velmi_dlhe_meno", Value::numeric(1));

  SaveResult saved = save_variables(dir.file("v.mem"), vars);
  EXPECT_EQ(saved.saved, 10u);
  EXPECT_EQ(saved.skipped, (std::vector<std::string>{"CAS", "NIC", "POLE", "VELMI_DLHE_MENO"}));

  VariableRegistry back;
  EXPECT_EQ(restore_variables(dir.file("v.mem"), back), 10u);
  EXPECT_EQ(back.find("KRATKY")->value.text, "Ján");
  EXPECT_EQ(back.find("DLHY")->value.text, long_text);
  EXPECT_EQ(back.find("PRAZDNY")->value.text, "");
  EXPECT_EQ(back.find("BAJTY")->value.text, with_nul);
  EXPECT_EQ(back.find("ZAPORNE")->value.number, -7);
  EXPECT_EQ(back.find("VOLNE")->value.number, 0.125);
  EXPECT_EQ(back.find("VOLNE")->value.decimals, 3);
  EXPECT_EQ(back.find("PENIAZE")->value.number, vars.find("PENIAZE")->value.number);
  EXPECT_EQ(back.find("PENIAZE")->value.decimals, 4);
  EXPECT_FALSE(back.find("NIE")->value.logical);
  EXPECT_EQ(back.find("NIE")->value.type, Type::kLogical);
  EXPECT_EQ(back.find("DEN")->value.stamp, julian_day(1999, 12, 31));
  EXPECT_EQ(back.find("BEZDNA")->value.stamp, 0);
}

TEST(MemFile, SaveAndRestoreTakeOnlyTheSelectedVariables) {
  TempDir dir;
  VariableRegistry vars;
  vars.set("print_kop", Value::numeric(2, 0));
  vars.set("print_tlac", Value::character("LPT1"));
  vars.set("printer", Value::boolean(true));
  vars.set("ine", Value::numeric(1, 0));
  EXPECT_EQ(save_variables(dir.file("like.mem"), vars, names_like("PRINT_*")).saved, 2u);
  EXPECT_EQ(save_variables(dir.file("except.mem"), vars, names_except("print?*")).saved, 1u);
  VariableRegistry only;
  EXPECT_EQ(restore_variables(dir.file("except.mem"), only), 1u);
  EXPECT_TRUE(only.defined("INE"));

  // The print settings take only names beginning with print_ of the types C, N, L and D.
  write_file_bytes(dir.file("all.mem"), kFourVariables);
  save_variables(dir.file("mixed.mem"), vars);
  VariableRegistry session;
  session.set("zarn", Value::character("stay"));
  session.set("print_kop", Value::numeric(9, 0));
  RestoreFilter print_settings = [](std::string_view name, Type) { return name.rfind("PRINT_", 0) == 0; };
  EXPECT_EQ(restore_variables(dir.file("mixed.mem"), session, print_settings), 2u);
  EXPECT_EQ(session.find("PRINT_KOP")->value.number, 2);
  EXPECT_FALSE(session.defined("PRINTER"));
  EXPECT_EQ(session.find("ZARN")->value.text, "stay") << "additive";
  auto numbers_only = [](std::string_view, Type t) { return t == Type::kNumeric; };
  EXPECT_EQ(restore_variables(dir.file("all.mem"), session, numbers_only), 1u);

  restore_variables(dir.file("all.mem"), session, {}, RestoreMode::kReleaseOthers);
  EXPECT_FALSE(session.defined("ZARN"));
  expect_four(session);
}

TEST(MemFile, DamagedFilesGiveAnErrorAndChangeNothing) {
  TempDir dir;
  std::vector<std::pair<std::string, std::string>> bad;
  for (size_t n = 0; n < kFourVariables.size(); ++n)
    bad.push_back({"cut to " + std::to_string(n), kFourVariables.substr(0, n)});
  auto flipped = [](size_t at, char c) {
    std::string b = kFourVariables;
    b[at] = c;
    return b;
  };
  bad.push_back({"unknown type", flipped(11, 'X')});
  bad.push_back({"no name", flipped(0, 0)});
  bad.push_back({"name with a blank", flipped(1, ' ')});
  bad.push_back({"text longer than the file", flipped(32 + 8 + 32 + 8 + 17, 0x7F)});
  bad.push_back({"number not finite", flipped(32 + 6, '\xF0') .replace(32 + 7, 1, "\x7F")});
  bad.push_back({"date before day 0", flipped(32 + 8 + 32 + 7, '\xC1')});
  for (const auto& [what, bytes] : bad) {
    write_file_bytes(dir.file("bad.mem"), bytes);
    VariableRegistry vars;
    vars.set("kept", Value::numeric(1, 0));
    EXPECT_EQ(error_of([&] { restore_variables(dir.file("bad.mem"), vars, {}, RestoreMode::kReleaseOthers); }),
              error::kReadError)
        << what;
    EXPECT_EQ(vars.names(), std::vector<std::string>{"KEPT"}) << what;
  }
  VariableRegistry vars;
  EXPECT_EQ(error_of([&] { restore_variables(dir.file("missing.mem"), vars); }), error::kFileNotFound);
}

}  // namespace
