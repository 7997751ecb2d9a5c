// Readers and writers we did not write: python3-dbf, dbfread and pgdbf.
#include <gtest/gtest.h>

#include "runtime/dbf/codepage.h"
#include "runtime/dbf/table.h"
#include "tests/runtime/dbf/sound.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kPython = "/usr/bin/python3";  // Debian's, which has python3-dbf and dbfread
const std::string kScripts = ZARN_SOURCE_DIR "/tests/runtime/dbf/";

const char* kAllTypes =
    R"([{"name":"meno","type":"C","width":30},{"name":"suma","type":"N","width":10,"decimals":2},)"
    R"({"name":"kurz","type":"F","width":12,"decimals":4},{"name":"datum","type":"D"},)"
    R"({"name":"plati","type":"L"},{"name":"cas","type":"T"},{"name":"pozn","type":"M"},)"
    R"({"name":"pocet","type":"I"},{"name":"cena","type":"Y"},{"name":"podiel","type":"B","decimals":2}])";
const char* kAllRecords =
    R"({"MENO": "Žluťoučký kůň ľščťžýáíé ô", "SUMA": 12.5, "KURZ": 3.1416, "DATUM": "2024-02-29", "PLATI": true, "CAS": "2024-01-02T03:04:05", "POZN": "dlhý text ľščťžýáíé\r\nĎalší riadok", "POCET": -5, "CENA": 12.3456, "PODIEL": 1.5, "_deleted": false})"
    "\n"
    R"({"MENO": "Ďateľ", "SUMA": -3.25, "POZN": "", "_deleted": true})"
    "\n"
    R"({"MENO": "", "PLATI": false, "DATUM": "1900-01-01", "_deleted": false})"
    "\n";
// A plain table (0x03) has no memo file and none of the binary types of type 0x30.
const char* kPlainTypes =
    R"([{"name":"meno","type":"C","width":30},{"name":"suma","type":"N","width":10,"decimals":2},)"
    R"({"name":"kurz","type":"F","width":12,"decimals":4},{"name":"datum","type":"D"},{"name":"plati","type":"L"}])";
const char* kPlainRecords =
    R"({"MENO": "Čučoriedky ťahajú ľaliu Ô", "SUMA": -99999.99, "KURZ": 0.0001, "DATUM": "2099-12-31", "PLATI": false, "_deleted": false})"
    "\n"
    R"({"MENO": "ľ", "_deleted": true})"
    "\n";

TEST(Interop, EngineReadsWhatPythonDbfWrote) {
  TempDir dir;
  ChildResult r = run_child(kPython, {kScripts + "foreign_writes.py", bin_path("dbftool"), dir.path()});
  EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
}

TEST(Interop, CurrencyAmountsRoundTripThroughPythonDbfExactly) {
  TempDir dir;
  ChildResult r = run_child(kPython, {kScripts + "currency_roundtrip.py", bin_path("dbftool"), dir.path()});
  EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
}

TEST(Interop, PythonDbfAndDbfreadReadWhatTheEngineWrote) {
  TempDir dir;
  struct Case {
    const char* type;
    const char* structure;
    const char* records;
  } cases[] = {{"48", kAllTypes, kAllRecords}, {"3", kPlainTypes, kPlainRecords}};
  for (const Case& c : cases)
    for (const char* cp : {"1250", "852", "895"}) {
      std::string name = std::string("T") + c.type + "_" + cp;
      std::string table = dir.file(name + ".dbf");
      std::string expected = dir.file(name + ".jsonl");
      write_file_bytes(expected, c.records);
      ChildResult made = run_child(bin_path("dbftool"), {"create", table, "--structure", c.structure,
                                                         "--type", c.type, "--codepage", cp});
      ASSERT_EQ(made.exit_status, 0) << made.err;
      ChildResult filled = run_child(bin_path("dbftool"), {"append", table}, c.records);
      ASSERT_EQ(filled.exit_status, 0) << filled.err;
      expect_sound(table);
      ChildResult r = run_child(kPython, {kScripts + "foreign_reads.py", expected, table, cp});
      EXPECT_EQ(r.exit_status, 0) << name << ":\n" << r.out << r.err;
    }
}

TEST(Interop, PgdbfConvertsWhatTheEngineWrote) {
  TempDir dir;
  for (const char* cp : {"1250", "852", "895"}) {
    std::string table = dir.file(std::string("PG") + cp + ".dbf");
    ASSERT_EQ(run_child(bin_path("dbftool"), {"create", table, "--structure", kAllTypes, "--codepage", cp})
                  .exit_status, 0);
    ASSERT_EQ(run_child(bin_path("dbftool"), {"append", table}, kAllRecords).exit_status, 0);
    std::vector<std::string> args = {"-m", dir.file(std::string("PG") + cp + ".fpt"), table};
    // pgdbf converts through iconv, which knows no Kamenický: that table comes out raw.
    bool converted = std::string(cp) != "895";
    if (converted) args.insert(args.begin(), {"-s", std::string("cp") + cp});
    ChildResult r = run_child("/usr/bin/pgdbf", args);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    std::string name = "Žluťoučký kůň ľščťžýáíé ô";
    std::string memo = "dlhý text ľščťžýáíé";
    if (!converted) {
      name = runtime::dbf::from_utf8(name, 895);
      memo = runtime::dbf::from_utf8(memo, 895);
    }
    EXPECT_NE(r.out.find("CREATE TABLE pg" + std::string(cp) + " (meno VARCHAR(30), suma NUMERIC(10, 2), "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("datum DATE, plati BOOLEAN, cas TIMESTAMP, pozn TEXT, pocet INTEGER, "
                         "cena DECIMAL(4), podiel DOUBLE PRECISION)"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(name + "\t12.50\t3.1416\t2024-02-29\tt\tJ2460312 03:04:05\t" + memo),
              std::string::npos)
        << cp << ":\n" << r.out;
    EXPECT_NE(r.out.find("\t-5\t12.3456\t1.50\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Ďateľ"), std::string::npos) << "pgdbf leaves deleted records out";
  }
}

}  // namespace
