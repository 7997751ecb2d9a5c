#include "runtime/dbf/codepage.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/child_process.h"

using namespace runtime::dbf;

namespace {

// Every Slovak and Czech letter with a diacritic, and a few more of the region.
const char* kLetters = "áäčďéěíĺľňóôöŕřšťúůüýžÁÄČĎÉĚÍĹĽŇÓÔÖŔŘŠŤÚŮÜÝŽ";

TEST(CodePage, EveryLetterWithDiacriticsRoundTrips) {
  std::string in1250 = from_utf8(kLetters, 1250);
  ASSERT_EQ(in1250.find('?'), std::string::npos);
  ASSERT_EQ(to_utf8(in1250, 1250), kLetters);
  for (int cp : {852, 895}) {
    std::string there = from_shell(in1250, cp);
    EXPECT_EQ(there.find('?'), std::string::npos) << cp;
    EXPECT_EQ(to_shell(there, cp), in1250) << cp;
    EXPECT_EQ(to_utf8(there, cp), kLetters) << cp;
    EXPECT_EQ(std::set<char>(there.begin(), there.end()).size(),
              std::set<char>(in1250.begin(), in1250.end()).size())
        << "distinct letters stay distinct in " << cp;
  }
}

TEST(CodePage, TablesAreOneToOneAndAsciiIsUntouched) {
  for (int cp : {1250, 852, 895}) {
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
      char32_t u = unicode_of(uint8_t(b), cp);
      if (b < 128) {
        EXPECT_EQ(u, char32_t(b));
      }
      if (u == 0xFFFD) continue;
      EXPECT_TRUE(seen.insert(u).second) << cp << " byte " << b << " repeats a character";
    }
  }
  // Conversions through 1250 are inverse wherever both pages have the character.
  for (int cp : {852, 895})
    for (int b = 0; b < 256; ++b) {
      std::string one(1, char(b));
      std::string shell = to_shell(one, cp);
      if (shell != "?") {
        EXPECT_EQ(from_shell(shell, cp), one) << cp << " byte " << b;
      }
    }
}

TEST(CodePage, RowsTypedFromTheCharts) {
  struct Row {
    int cp;
    uint8_t byte;
    char32_t unicode;
  } rows[] = {
      {1250, 0x8A, U'Š'}, {1250, 0x9D, U'ť'}, {1250, 0xBE, U'ľ'}, {1250, 0xF4, U'ô'}, {1250, 0x80, U'€'},
      {852, 0x9F, U'č'},  {852, 0xE7, U'š'},  {852, 0x96, U'ľ'},  {852, 0xE5, U'ň'},  {852, 0xB5, U'Á'},
      {895, 0x80, U'Č'},  {895, 0x87, U'č'},  {895, 0x9B, U'Š'},  {895, 0xA8, U'š'},  {895, 0x8C, U'ľ'},
      {895, 0xA7, U'Ô'},  {895, 0xC4, U'─'},
  };
  for (const Row& r : rows) EXPECT_EQ(unicode_of(r.byte, r.cp), r.unicode) << r.cp << " " << int(r.byte);
}

// Python's codecs carry the vendors' mapping files; our 1250 and 852 must agree byte by byte.
TEST(CodePage, AgreesWithPythonsCodecs) {
  for (int cp : {1250, 852}) {
    std::string script =
        "import sys\n"
        "for b in range(256):\n"
        "    try: print(ord(bytes([b]).decode('cp" + std::to_string(cp) + "')))\n"
        "    except UnicodeDecodeError: print(65533)\n";
    ChildResult r = run_child("/usr/bin/python3", {"-c", script});
    ASSERT_EQ(r.exit_status, 0) << r.err;
    std::istringstream lines(r.out);
    for (int b = 0; b < 256; ++b) {
      long u = -1;
      lines >> u;
      EXPECT_EQ(char32_t(u), unicode_of(uint8_t(b), cp)) << cp << " byte " << b;
    }
  }
}

TEST(CodePage, MarksOfTheHeader) {
  EXPECT_EQ(code_page_of_mark(200), 1250);
  EXPECT_EQ(code_page_of_mark(100), 852);
  EXPECT_EQ(code_page_of_mark(104), 895);
  EXPECT_EQ(code_page_of_mark(3), 1252);
  EXPECT_EQ(code_page_of_mark(0), 0);
  for (int cp : {1250, 852, 895, 437, 1252, 1251}) EXPECT_EQ(code_page_of_mark(mark_of_code_page(cp)), cp);
  EXPECT_EQ(from_utf8("a\xC3", 1250), "a?") << "cut UTF-8";
  EXPECT_EQ(from_utf8("\xE2\x82\xAC", 852), "?") << "no euro sign in 852";
}

}  // namespace
