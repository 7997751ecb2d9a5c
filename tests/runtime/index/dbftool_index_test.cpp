// The index commands of dbftool, run as a user runs them.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/runtime/index/table_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

ChildResult dbftool(const std::vector<std::string>& args) {
  return run_child(bin_path("dbftool"), args);
}

size_t lines(const std::string& s) { return size_t(std::count(s.begin(), s.end(), '\n')); }

TEST(DbftoolIndex, IndexKeysSeekDumpAndReindex) {
  TempDir dir;
  const std::string dbf = dir.file("firmy.dbf");
  {
    auto t = fixture::people(dbf);
    fixture::add(*t, "NOVAK", 50);
    fixture::add(*t, "ADAM", 150);
    fixture::add(*t, "NOVOTNY", -3);
  }
  ChildResult r = dbftool({"index", dbf, "--tag", "meno", "--key", "upper(meno)"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  ASSERT_EQ(dbftool({"index", dbf, "--tag", "suma_d", "--key", "suma", "--descending", "--for", "suma > 0"}).exit_status, 0);
  ASSERT_EQ(dbftool({"index", dbf, "--key", "meno", "--idx", dir.file("meno.idx")}).exit_status, 0);

  r = dbftool({"keys", dbf, "--order", "meno"});
  EXPECT_EQ(r.out,
            "4144414D202020202020 2\n"
            "4E4F56414B2020202020 1\n"
            "4E4F564F544E59202020 3\n");
  r = dbftool({"keys", dbf, "--order", "suma_d"});
  EXPECT_EQ(r.out, "C062C00000000000 2\nC049000000000000 1\n");

  r = dbftool({"seek", dbf, "--order", "meno", "NOVAK"});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_NE(r.out.find("\"_recno\": 1"), std::string::npos) << r.out;
  r = dbftool({"seek", dbf, "--order", "meno", "NOV"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.out, "");
  r = dbftool({"seek", dbf, "--order", "meno", "NOV", "--inexact"});
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(lines(r.out), 1u);
  r = dbftool({"seek", dbf, "--order", "meno", "B", "--near"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.out.find("\"_recno\": 1"), std::string::npos) << r.out;
  r = dbftool({"seek", dbf, "--order", dir.file("meno.idx"), "ADAM"});
  EXPECT_EQ(r.exit_status, 0) << r.err;

  r = dbftool({"dump", dbf, "--order", "suma_d"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  ASSERT_EQ(lines(r.out), 2u);
  EXPECT_LT(r.out.find("\"_recno\": 2"), r.out.find("\"_recno\": 1"));

  r = dbftool({"dump", dbf, "--order", "meno", "--for", "suma > 0"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  ASSERT_EQ(lines(r.out), 2u);
  EXPECT_LT(r.out.find("\"_recno\": 2"), r.out.find("\"_recno\": 1"));

  ASSERT_EQ(dbftool({"reindex", dbf}).exit_status, 0);
  r = dbftool({"keys", dbf, "--order", "meno"});
  EXPECT_EQ(lines(r.out), 3u);
  r = dbftool({"keys", dbf, "--order", "nieje"});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.err.find("1683"), std::string::npos) << r.err;

  auto t = fixture::Table::open(dbf);
  runtime::index::TableIndexes ix(*t);
  ix.open_index(dir.file("meno.idx"));
  EXPECT_EQ(ix.check(), 3u);
}

}  // namespace
