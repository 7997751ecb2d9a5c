// Pictures by name, plain files, the history copy and the payroll default.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/tables/company_defaults.h"
#include "shell/tables/files.h"
#include "shell/tables/history.h"
#include "shell/tables/opener_state.h"
#include "tests/shell/tables/tables_fixture.h"

using runtime::dbf::Value;

TEST_F(TablesTest, PictureByNamePrefersTheHostedVariantOnAHostedInstallation) {
  for (const char* f : {"PROGHLAV/cmaska.jpg", "PROGHLAV/maska.jpg", "PROGHLAV/maska.bmp"}) write_file_bytes(host(f), "x");
  const std::string dir = "C:\\ZARN\\PROGHLAV\\";
  EXPECT_EQ(zarn::tables::existsub("maska"), dir + "MASKA.JPG");
  EXPECT_EQ(zarn::tables::existsub("maska.bmp"), dir + "MASKA.BMP");
  EXPECT_EQ(zarn::tables::existsub("nic"), "");
  zarn::publics().zarn(21) = zarn::Value::boolean(true);
  EXPECT_EQ(zarn::tables::existsub("maska"), dir + "CMASKA.JPG");
}

TEST_F(TablesTest, PlainFileInTheNumberingModeTakesTheFirstFreeName) {
  write_file_bytes(host("FIRMA/EXPORT/zoznam.txt"), "old");
  write_file_bytes(host("FIRMA/EXPORT/zoznam_1.txt"), "old");
  auto made = zarn::tables::vytvorfl("C:\\ZARN\\FIRMA\\EXPORT\\ZOZNAM.TXT", 5);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->path, "C:\\ZARN\\FIRMA\\EXPORT\\ZOZNAM_2.TXT");
  // Mode 0 empties the existing file.
  auto emptied = zarn::tables::vytvorfl("C:\\ZARN\\FIRMA\\EXPORT\\ZOZNAM.TXT", 0);
  ASSERT_TRUE(emptied);
  EXPECT_EQ(emptied->file.size(), 0u);
  EXPECT_FALSE(zarn::tables::vytvorfl("D:\\NIKDE\\X.TXT", 0));
}

TEST_F(TablesTest, HistoryCopyAppendsTheCurrentRecordByFieldName) {
  ASSERT_TRUE(open("arexpimp").open());
  ASSERT_TRUE(open("arjour03").open());
  auto& rows = area("arexpimp");
  rows.table().append({Value::number(1), Value::number(7), Value::number(30)});
  zarn::core::work_areas().select("arexpimp");
  EXPECT_TRUE(zarn::tables::zapamata("arjour03"));
  EXPECT_EQ(zarn::core::work_areas().current_area().alias(), "AREXPIMP");
  auto& journal = area("arjour03").table();
  ASSERT_EQ(journal.record_count(), 1u);
  journal.go_to(1);
  EXPECT_EQ(journal.value("por_min").as_number(), 7);
  EXPECT_FALSE(journal.file_locked());
}

TEST_F(TablesTest, PayrollDefaultFollowsTheMainEmploymentRecords) {
  const std::string payroll = host("FIRMA/DATA/zamw_uvz.dbf");
  const std::vector<runtime::dbf::FieldSpec> fields = {{"hlavny", 'L', 1}, {"odprac", 'C', 1}, {"odmimp", 'C', 1}};
  struct Case {
    std::vector<std::vector<Value>> rows;
    std::string expected;
  } cases[] = {
      {{}, "A"},
      {{{Value::logical(true), Value::text("N"), Value::text("N")}}, "N"},
      {{{Value::logical(true), Value::text("A"), Value::text("N")}}, "A"},
      {{{Value::logical(true), Value::text("N"), Value::text("A")}}, "A"},
      {{{Value::logical(false), Value::text("N"), Value::text("A")}, {Value::logical(true), Value::text("N"), Value::text("N")}}, "N"},
  };
  EXPECT_EQ(zarn::tables::danplati(), "A");  // no payroll table at all
  zarn::tables::set_var_text("pt", "kept");
  for (const auto& c : cases) {
    write_table(payroll, fields, c.rows);
    EXPECT_EQ(zarn::tables::danplati(), c.expected) << c.rows.size();
  }
  EXPECT_EQ(zarn::tables::var_text("pt"), "kept");
}
