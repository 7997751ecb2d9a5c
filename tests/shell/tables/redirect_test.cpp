// A company's redirection table sends its tables to another company's directories, and never
// beyond the installation's drives.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/disk/drive_map.h"
#include "shell/core/run_context.h"
#include "shell/tables/maintenance_session.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/redirect.h"
#include "tests/shell/tables/tables_fixture.h"

using runtime::dbf::Value;
using zarn::tables::Outcome;

namespace {

void write_cesty(const TablesTest& t, const std::string& key, const std::string& target) {
  write_table(t.host("FIRMA/POMOCNE/cesty.dbf"), {{"nazovalik", 'C', 10}, {"cesta", 'C', 60}},
              {{Value::text(key), Value::text(target)}});
}

}  // namespace

TEST_F(TablesTest, RedirectSendsTheCompanyNameToAnotherCompany) {
  inst.add_company("FIRMB");
  write_cesty(*this, "FIRMA", "FIRMB");
  const auto r = open("ge_nazov");
  ASSERT_EQ(r.outcome, Outcome::kCreated);
  EXPECT_EQ(r.path, "C:\\ZARN\\FIRMB\\DATA\\GE_NAZOV.DBF");
  EXPECT_EQ(area("ge_nazov").table().path(), host("FIRMB/DATA/ge_nazov.dbf"));
  // The index directory follows the redirect too (cestar's cases below); the opener's pt2
  // is its own and gone once it returns.
  // The index of the redirection table was built on the way.
  EXPECT_TRUE(std::filesystem::exists(host("FIRMA/INDEXY/cesty.idx")));
}

// Targets as CESTY.DBF may hold them: a company name, a drive and a company, a full directory.
TEST_F(TablesTest, RedirectTargetsAndTheirDirectories) {
  struct Case {
    std::string target;
    std::string pt;   // "" : refused with 202
    std::string pt2;
  } cases[] = {
      {"FIRMB", "C:\\ZARN\\FIRMB\\DATA\\", "C:\\ZARN\\FIRMB\\INDEXY\\"},
      {"C:FIRMB", "C:\\ZARN\\FIRMB\\DATA\\", "C:\\ZARN\\FIRMB\\INDEXY\\"},
      {"C:\\ZARN\\FIRMB", "C:\\ZARN\\FIRMB\\DATA\\", "C:\\ZARN\\FIRMB\\INDEXY\\"},
      {"D:FIRMB", "", ""},             // a drive the installation does not map
      {"E:\\ELSEWHERE\\", "", ""},
  };
  for (const auto& c : cases) {
    write_cesty(*this, "FIRMA", c.target);
    std::filesystem::remove(host("FIRMA/INDEXY/cesty.idx"));
    if (c.pt.empty()) {
      try {
        zarn::tables::cestar("firma");
        ADD_FAILURE() << c.target << " was not refused";
      } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), 202) << c.target;
      }
      continue;
    }
    const auto p = zarn::tables::cestar("firma");
    EXPECT_EQ(p.pt, c.pt) << c.target;
    EXPECT_EQ(p.pt2, c.pt2) << c.target;
  }
}

TEST_F(TablesTest, RefusedRedirectLeavesTheTableClosed) {
  write_cesty(*this, "FIRMA", "D:FIRMB");
  const auto r = open("ge_nazov");
  EXPECT_EQ(r.outcome, Outcome::kFailed);
  EXPECT_EQ(r.error, 202);
  EXPECT_FALSE(zarn::core::work_areas().used("ge_nazov"));
  EXPECT_FALSE(std::filesystem::exists(host("FIRMA/DATA/ge_nazov.dbf")));
}

TEST_F(TablesTest, KeyWithoutAnEntryKeepsTheCompanysOwnDirectories) {
  write_cesty(*this, "VALUTY", "FIRMB");
  const auto p = zarn::tables::cestar("firma");
  EXPECT_EQ(p.pt, "C:\\ZARN\\FIRMA\\DATA\\");
  EXPECT_EQ(p.pt2, "C:\\ZARN\\FIRMA\\INDEXY\\");
}

// A drive letter before the company name: the same root on that drive.
TEST_F(TablesTest, RedirectWithADriveUsesThatDriveWithTheSameRoot) {
  TempDir other;
  InstallationDir on_d(other.path(), {.companies = {"FIRMB"}});
  zarn::Installation i;
  runtime::disk::DriveMap drives;
  drives.map_drive('C', tmp.path());
  drives.map_drive('D', other.path());
  zarn::tables::start_maintenance_session(i, drives);
  zarn::tables::enter_company("FIRMA", "WORK");
  write_cesty(*this, "FIRMA", "D:FIRMB");
  const auto r = open("ge_nazov");
  ASSERT_EQ(r.outcome, Outcome::kCreated) << r.error;
  EXPECT_EQ(r.path, "D:\\ZARN\\FIRMB\\DATA\\GE_NAZOV.DBF");
  EXPECT_TRUE(std::filesystem::exists(on_d.host("FIRMB/DATA/ge_nazov.dbf")));
}
