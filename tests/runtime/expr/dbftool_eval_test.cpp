// dbftool eval and dump --for, run as the real program over a table written by python3-dbf;
// the filter's records are checked against python3-dbfread evaluating the same condition.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

// Ten records: meno "Žilina N", suma 100.5 * N, datum 2024-02-25 + N days, zapl for even N,
// and record 4 deleted.
std::string make_table(const TempDir& dir) {
  std::string path = dir.file("tovar.dbf");
  std::string script =
      "import dbf, datetime, sys\n"
      "t = dbf.Table(sys.argv[1], 'meno C(12); suma N(10,2); datum D; zapl L', dbf_type='vfp', codepage='cp1250')\n"
      "t.open(dbf.READ_WRITE)\n"
      "for i in range(10):\n"
      "    t.append(('Žilina %d' % i, 100.5 * i, datetime.date(2024, 2, 25) + datetime.timedelta(i), i % 2 == 0))\n"
      "dbf.delete(t[3])\n"
      "t.close()\n";
  ChildResult r = run_child("/usr/bin/python3", {"-c", script, path});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  return path;
}

TEST(DbftoolEval, PrintsOneJsonValueOrTheErrorLine) {
  TempDir dir;
  std::string table = make_table(dir);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{"UPPER(meno)", "--table", table, "--recno", "3"}, 0, "\"ŽILINA 2    \"\n", ""},
      {{"tovar.suma / 4", "--table", table, "--recno", "3"}, 0, "50.25\n", ""},
      {{"datum + 4", "--table", table}, 0, "\"2024-02-29\"\n", ""},
      {{"{}"}, 0, "\"\"\n", ""},
      {{"zapl .AND. DELETED()", "--table", table, "--recno", "4"}, 0, "false\n", ""},
      {{"DELETED()", "--table", table, "--recno", "4"}, 0, "true\n", ""},
      {{"'ab' = 'a'"}, 0, "true\n", ""},
      {{"'ab' = 'a'", "--exact", "on"}, 0, "false\n", ""},
      {{".NULL."}, 0, "null\n", ""},
      {{"DATETIME(2024, 2, 29, 23, 59, 1)"}, 0, "\"2024-02-29T23:59:01\"\n", ""},
      {{"'č' + \"ô\""}, 0, "\"čô\"\n", ""},
      {{"1 +"}, 1, "", "dbftool: error 10: Syntax error. (at the end of \"1 +\")\n"},
      {{"nic"}, 1, "", "dbftool: error 12: Variable 'NIC' is not found.\n"},
      {{"suma", "--table", table, "--recno", "11"}, 1, "", ""},
      {{"1", "--exact", "maybe"}, 1, "", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"eval"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ChildResult r = run_child(bin_path("dbftool"), args);
    EXPECT_EQ(r.exit_status, c.status) << c.args[0] << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[0];
    if (!c.err.empty()) {
      EXPECT_EQ(r.err, c.err) << c.args[0];
    }
    if (c.status != 0) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args[0];
    }
  }
}

std::vector<int> recnos_of_dump(const std::string& out) {
  std::vector<int> r;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) r.push_back(std::stoi(line.substr(line.find(':') + 1)));
  return r;
}

TEST(DbftoolEval, DumpForShowsTheRecordsAnotherReaderSelects) {
  TempDir dir;
  std::string table = make_table(dir);
  struct Case {
    const char* expr;
    const char* python;  // the same condition over a dbfread record r and its number n
  } cases[] = {
      {"zapl .AND. suma > 300", "r['ZAPL'] and r['SUMA'] > 300"},
      {"!DELETED() .AND. datum >= {^2024-03-01}", "n != 4 and r['DATUM'] >= datetime.date(2024, 3, 1)"},
      {"'a 7' $ meno .OR. RECNO() < 3", "'a 7' in r['MENO'] or n < 3"},
      {"MONTH(datum) = 2 .AND. MOD(INT(suma), 2) = 0", "r['DATUM'].month == 2 and int(r['SUMA']) % 2 == 0"},
  };
  for (const Case& c : cases) {
    // dbfread keeps deleted records apart; walk the file's flags to number them all.
    std::string script = std::string(
        "import dbfread, datetime, struct, sys\n"
        "t2 = dbfread.DBF(sys.argv[1], load=True)\n"
        "out = []\n"
        "with open(sys.argv[1], 'rb') as f:\n"
        "    f.seek(4); count = struct.unpack('<I', f.read(4))[0]\n") +
        "live, dead = iter(t2.records), iter(t2.deleted)\n"
        "with open(sys.argv[1], 'rb') as f:\n"
        "    f.seek(8); hl, rl = struct.unpack('<HH', f.read(4))\n"
        "    for n in range(1, count + 1):\n"
        "        f.seek(hl + (n - 1) * rl); flag = f.read(1)\n"
        "        r = next(dead) if flag == b'*' else next(live)\n"
        "        if " + c.python + ": out.append(str(n))\n"
        "print(' '.join(out))\n";
    ChildResult py = run_child("/usr/bin/python3", {"-c", script, table});
    ASSERT_EQ(py.exit_status, 0) << py.err;
    std::vector<int> expected;
    std::istringstream in(py.out);
    for (int n; in >> n;) expected.push_back(n);
    ChildResult r = run_child(bin_path("dbftool"), {"dump", table, "--for", c.expr});
    ASSERT_EQ(r.exit_status, 0) << c.expr << ": " << r.err;
    EXPECT_EQ(recnos_of_dump(r.out), expected) << c.expr;
    EXPECT_FALSE(expected.empty()) << c.expr;
  }
  ChildResult bad = run_child(bin_path("dbftool"), {"dump", table, "--for", "suma"});
  EXPECT_EQ(bad.exit_status, 1);
  EXPECT_NE(bad.err.find("error 107"), std::string::npos) << bad.err;
}

}  // namespace
