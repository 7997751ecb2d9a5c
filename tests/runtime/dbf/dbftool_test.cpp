// dbftool as its users run it: JSON in and out, one error line with the number on failure.
#include <gtest/gtest.h>

#include "tests/runtime/dbf/sound.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

ChildResult tool(const std::vector<std::string>& args, const std::string& input = "") {
  return run_child(bin_path("dbftool"), args, input);
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0, nl;
  while ((nl = text.find('\n', start)) != std::string::npos) {
    out.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return out;
}

TEST(Dbftool, CreateAppendDumpInfoAndTheChangingCommands) {
  TempDir dir;
  std::string t = dir.file("ADRESY.DBF");
  ChildResult r = tool({"create", t, "--codepage", "852", "--type", "3", "--structure",
                        R"([{"name":"meno","type":"C","width":6},{"name":"suma","type":"N","width":7,"decimals":2},)"
                        R"({"name":"d","type":"D"},{"name":"ok","type":"L"},{"name":"cas","type":"T"}])"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  r = tool({"append", t},
           "{\"_recno\": 99, \"MENO\": \"Ľudo\", \"SUMA\": -1.5, \"D\": \"2024-12-24\", \"OK\": true, "
           "\"CAS\": \"2024-12-24T18:30:00\"}\n"
           "\n"
           "{\"meno\": \"ťava\", \"_deleted\": true}\n");
  ASSERT_EQ(r.exit_status, 0) << r.err;

  r = tool({"info", t});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out,
            "{\"type\": 3, \"codepage\": 852, \"records\": 2, \"header_length\": 193, \"record_length\": 31, "
            "\"fields\": [{\"name\": \"MENO\", \"type\": \"C\", \"width\": 6, \"decimals\": 0}, "
            "{\"name\": \"SUMA\", \"type\": \"N\", \"width\": 7, \"decimals\": 2}, "
            "{\"name\": \"D\", \"type\": \"D\", \"width\": 8, \"decimals\": 0}, "
            "{\"name\": \"OK\", \"type\": \"L\", \"width\": 1, \"decimals\": 0}, "
            "{\"name\": \"CAS\", \"type\": \"T\", \"width\": 8, \"decimals\": 0}]}\n");

  r = tool({"dump", t});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(lines(r.out),
            (std::vector<std::string>{
                R"({"_recno": 1, "_deleted": false, "MENO": "Ľudo  ", "SUMA": -1.50, "D": "2024-12-24", "OK": true, "CAS": "2024-12-24T18:30:00"})",
                R"({"_recno": 2, "_deleted": true, "MENO": "ťava  ", "SUMA": null, "D": "", "OK": null, "CAS": ""})"}));

  EXPECT_EQ(tool({"recall", t, "2"}).exit_status, 0);
  EXPECT_EQ(tool({"delete", t, "1"}).exit_status, 0);
  EXPECT_EQ(tool({"pack", t}).exit_status, 0);
  r = tool({"dump", t});
  EXPECT_EQ(lines(r.out), (std::vector<std::string>{
                              R"({"_recno": 1, "_deleted": false, "MENO": "ťava  ", "SUMA": null, "D": "", "OK": null, "CAS": ""})"}));
  EXPECT_EQ(tool({"zap", t}).exit_status, 0);
  EXPECT_EQ(tool({"dump", t}).out, "");
  EXPECT_NE(tool({"info", t}).out.find("\"records\": 0"), std::string::npos);
  EXPECT_EQ(tool({"check", t}).exit_status, 0);
  expect_sound(t);
}

TEST(Dbftool, NumbersKeepTheFieldsDigitsThroughDumpAndAppend) {
  TempDir dir;
  const std::string structure =
      R"([{"name":"cele","type":"N","width":20},{"name":"suma","type":"N","width":18,"decimals":2},)"
      R"({"name":"kurz","type":"F","width":20,"decimals":4},{"name":"pocet","type":"I"},{"name":"podiel","type":"B"}])";
  std::string first = dir.file("PRVA.DBF"), second = dir.file("DRUHA.DBF");
  for (const std::string& t : {first, second})
    ASSERT_EQ(tool({"create", t, "--structure", structure}).exit_status, 0);
  ChildResult r = tool({"append", first},
                       R"({"CELE": 100000000000000001, "SUMA": 123456789012345.67, "KURZ": -99999999999999.9999, "POCET": -2147483648, "PODIEL": 0.1})"
                       "\n"
                       R"({"CELE": 1234567890123456, "SUMA": -0.5, "KURZ": 1e3, "POCET": 2147483647, "PODIEL": 1.7976931348623157e308})"
                       "\n");
  ASSERT_EQ(r.exit_status, 0) << r.err;
  const std::vector<std::string> expected = {
      R"({"_recno": 1, "_deleted": false, "CELE": 100000000000000001, "SUMA": 123456789012345.67, "KURZ": -99999999999999.9999, "POCET": -2147483648, "PODIEL": 0.1})",
      R"({"_recno": 2, "_deleted": false, "CELE": 1234567890123456, "SUMA": -0.50, "KURZ": 1000.0000, "POCET": 2147483647, "PODIEL": 1.7976931348623157e+308})"};
  r = tool({"dump", first});
  ASSERT_EQ(lines(r.out), expected);
  // A dump appended again stores the same bytes.
  ASSERT_EQ(tool({"append", second}, r.out).exit_status, 0);
  EXPECT_EQ(lines(tool({"dump", second}).out), expected);
  std::string a = read_file_bytes(first), b = read_file_bytes(second);
  EXPECT_EQ(a.substr(32), b.substr(32)) << "the records of both tables are byte for byte the same";
  EXPECT_EQ(tool({"append", first}, R"({"POCET": 2147483648})").err.rfind("dbftool: error 39", 0), 0u);
}

TEST(Dbftool, TextsThatWouldLoseCharactersAreRefusedUnlessTruncateIsGiven) {
  TempDir dir;
  std::string t = dir.file("KRATKA.DBF");
  ASSERT_EQ(tool({"create", t, "--codepage", "852", "--structure",
                  R"([{"name":"meno","type":"C","width":5},{"name":"pozn","type":"M"}])"})
                .exit_status, 0);
  struct Case {
    std::string line;
    std::string error;      // the start of the error after "dbftool: "; "" when it is stored
    std::string truncated;  // MENO as --truncate stores it
  } cases[] = {
      {R"({"MENO": "Ďateľ"})", "", "Ďateľ"},
      {R"({"MENO": "Ďatelík"})", "error 1903: String is too long to fit. (line 1: field MENO (5 characters)", "Ďatel"},
      {R"({"MENO": "5 €"})", "error 11: Function argument value, type, or count is invalid. (line 1: field MENO: \"5 €\" has characters that code page 852 lacks", "5 ?  "},
      {R"({"MENO": "日本"})", "error 11: Function argument value, type, or count is invalid. (line 1: field MENO:", "??   "},
      {"{\"MENO\": \"a\xFF" "b\"}", "error 11: Function argument value, type, or count is invalid. (line 1: field MENO:", "a?b  "},
      {R"({"POZN": "cena 5 €"})", "error 11: Function argument value, type, or count is invalid. (line 1: field POZN:", "     "},
  };
  for (const Case& c : cases) {
    std::string copy = dir.file("KOPIA.DBF");
    ChildResult r = tool({"append", t}, c.line + "\n");
    if (c.error.empty()) {
      EXPECT_EQ(r.exit_status, 0) << c.line << r.err;
    } else {
      EXPECT_EQ(r.exit_status, 1) << c.line;
      EXPECT_EQ(r.err.rfind("dbftool: " + c.error, 0), 0u) << c.line << "\n" << r.err;
    }
    ASSERT_EQ(tool({"zap", t}).exit_status, 0);
    r = tool({"append", t, "--truncate"}, c.line + "\n");
    ASSERT_EQ(r.exit_status, 0) << c.line << r.err;
    EXPECT_NE(tool({"dump", t}).out.find("\"MENO\": \"" + c.truncated + "\""), std::string::npos) << c.line;
    ASSERT_EQ(tool({"zap", t}).exit_status, 0);
  }
}

TEST(Dbftool, DumpIsValidJsonWhateverTheFieldNamesHold) {
  TempDir dir;
  std::string t = dir.file("MENA.DBF");
  ASSERT_EQ(tool({"create", t, "--structure", R"([{"name":"ab","type":"C","width":2},{"name":"cd","type":"N","width":2}])"})
                .exit_status, 0);
  ASSERT_EQ(tool({"append", t}, R"({"AB": "x", "CD": 1})" "\n").exit_status, 0);
  std::string bytes = read_file_bytes(t);
  bytes[32] = char(0xC3);       // a lone lead byte
  bytes[64] = char(0xFF);       // no UTF-8 at all
  bytes[65] = '"';
  write_file_bytes(t, bytes);
  ChildResult dump = tool({"dump", t});
  ASSERT_EQ(dump.exit_status, 0) << dump.err;
  ChildResult info = tool({"info", t});
  ChildResult r = run_child("/usr/bin/python3",
                            {"-c", "import json, sys\n"
                                   "for line in sys.stdin.buffer.read().decode('utf-8').splitlines():\n"
                                   "    print(sorted(json.loads(line)))\n"},
                            dump.out + info.out);
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out, "['_deleted', '_recno', 'ÃB', 'ÿ\"']\n['codepage', 'fields', 'header_length', 'record_length', 'records', 'type']\n");
}

TEST(Dbftool, FailuresAreOneLineWithTheErrorNumber) {
  TempDir dir;
  std::string t = dir.file("T.DBF");
  ASSERT_EQ(tool({"create", t, "--structure", R"([{"name":"N","type":"N","width":3}])"}).exit_status, 0);
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string error;  // the start of the line after "dbftool: "
  } cases[] = {
      {{"info", dir.file("NONE.DBF")}, "", "error 1: File does not exist"},
      {{"dump", dir.path()}, "", "error 202:"},
      {{"append", t}, "{\"N\": 1000}\n", "error 39: Numeric overflow"},
      {{"append", t}, "{\"N\": 1}\n{\"X\": 1}\n", "error 12: Variable 'X' is not found. (line 2)"},
      {{"append", t}, "{\"N\": \"1\"}\n", "error 11:"},
      {{"append", t}, "{\"N\": 1\n", "error 11: Function argument value, type, or count is invalid. (line 1: JSON"},
      {{"delete", t, "5"}, "", "error 5: Record is out of range"},
      {{"delete", t, "x"}, "", "error 11:"},
      {{"create", dir.file("B.DBF"), "--structure", R"([{"name":"N","type":"Q","width":3}])"}, "", "error 11:"},
      {{"create", dir.file("B.DBF"), "--structure", "[]", "--codepage", "437"}, "", "error 11:"},
      {{"dump", t, "--bogus", "1"}, "", "error 11:"},
  };
  for (const Case& c : cases) {
    ChildResult r = tool(c.args, c.input);
    EXPECT_NE(r.exit_status, 0) << c.args[0];
    EXPECT_EQ(r.err.rfind("dbftool: " + c.error, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_EQ(lines(tool({"dump", t}).out).size(), 1u) << "the good line before the bad one was appended";
  ChildResult r = tool({"frobnicate"});
  EXPECT_NE(r.exit_status, 0);
  EXPECT_NE(r.err.find("dbftool info FILE"), std::string::npos) << "lists the commands";
}

}  // namespace
