// Structure upgrades: the old table stays whole until its replacement is complete.
#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

#include "runtime/disk/replace_file.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/tables/upgrade.h"
#include "shell/util/text.h"
#include "tests/shell/tables/tables_fixture.h"
#include "tests/support/child_process.h"

using runtime::dbf::Value;
using zarn::tables::Outcome;

namespace {

// sk_euro as an older program wrote it: without the audit fields.
const std::vector<runtime::dbf::FieldSpec> kOldEuro = {
    {"pocit", 'L', 1}, {"typ_kurzu", 'N', 1}, {"k_euro", 'N', 15, 4}, {"k_mena", 'C', 3}, {"k_desb", 'N', 2}};

std::vector<std::vector<Value>> euro_rows(int n) {
  std::vector<std::vector<Value>> rows;
  for (int i = 0; i < n; ++i)
    rows.push_back({Value::logical(true), Value::number(1), Value::number(30.126 + i), Value::text("EUR"), Value::number(2)});
  return rows;
}

}  // namespace

TEST_F(TablesTest, OldEuroSettingGetsTheAuditFieldsAndKeepsRecordsAndCodePage) {
  start(852);
  const std::string path = host("FIRMA/DATA/sk_euro.dbf");
  write_table(path, kOldEuro, euro_rows(3), 852, 0x03);
  ASSERT_EQ(open("sk_euro").outcome, Outcome::kUpgraded);
  auto& t = area("sk_euro").table();
  EXPECT_EQ(t.field_count(), 8);
  EXPECT_EQ(t.record_count(), 3u);
  EXPECT_EQ(t.code_page(), 852);
  t.go_to(3);
  EXPECT_DOUBLE_EQ(t.value("k_euro").as_number(), 32.126);
  EXPECT_EQ(t.value("k_mena").as_text(), "EUR");
  zarn::core::work_areas().close_all();
  EXPECT_TRUE(runtime::disk::temporaries_beside(path).empty());
  const std::string out = python_dbf(
      "import dbf\n"
      "t = dbf.Table('" + path + "'); t.open()\n"
      "print(len(t), ' '.join(t.field_names))\n");
  EXPECT_EQ(out, "3 pocit typ_kurzu k_euro k_mena k_desb kodik datik casik\n");
  EXPECT_EQ(static_cast<uint8_t>(read_file_bytes(path)[29]), 100);
}

TEST_F(TablesTest, UpgradeThatRunsOutOfDiskLeavesTheOldTableAsItWas) {
  const std::string path = host("FIRMA/DATA/sk_euro.dbf");
  write_table(path, kOldEuro, euro_rows(50));
  const std::string before = read_file_bytes(path);
  std::vector<zarn::Value> reported;
  zarn::core::procedures().add("zarn_err", [&](std::span<const zarn::Value> args) { reported.assign(args.begin(), args.end()); });
  zarn::tables::set_upgrade_write_budget_for_testing(1000);
  const auto r = open("sk_euro");
  zarn::core::procedures().remove("zarn_err");
  EXPECT_EQ(r.outcome, Outcome::kFailed);
  EXPECT_EQ(r.error, 9999);
  ASSERT_EQ(reported.size(), 3u);
  EXPECT_EQ(reported[1].text, zarn::t1250("nepodarilo sa zmodifikovať súbor SK_EURO.DBF"));
  EXPECT_EQ(reported[2].text, zarn::t1250("skúste uvoľniť priestor na disku"));
  EXPECT_EQ(read_file_bytes(path), before);
  EXPECT_TRUE(runtime::disk::temporaries_beside(path).empty());
}

// Another process has the table open: renaming a file under it would lose its later writes, so
// the upgrade refuses and the table stays as it is.
TEST_F(TablesTest, UpgradeRefusesWhileAnotherProcessHasTheTableOpen) {
  const std::string path = host("FIRMA/DATA/sk_euro.dbf");
  write_table(path, kOldEuro, euro_rows(2));
  const std::string before = read_file_bytes(path);
  FILE* holder = popen((bin_path("dbftool") + " lock " + path + " --hold 2").c_str(), "r");
  ASSERT_NE(holder, nullptr);
  char line[32] = {};
  ASSERT_NE(std::fgets(line, sizeof line, holder), nullptr);
  ASSERT_EQ(std::string(line), "locked\n");
  const auto r = open("sk_euro");
  EXPECT_EQ(r.outcome, Outcome::kFailed);
  EXPECT_EQ(r.error, 1705);
  EXPECT_EQ(read_file_bytes(path), before);
  pclose(holder);
}

// zarnadm killed at any moment of an upgrade: the table's name always holds a whole table, the
// old one or the new one, with every record.
TEST_F(TablesTest, KilledUpgradeNeverLeavesTheNameMissing) {
  constexpr int kRecords = 100000;
  const std::string path = host("FIRMA/DATA/sk_euro.dbf");
  const std::string old_copy = tmp.file("old.dbf");
  write_table(old_copy, kOldEuro, euro_rows(kRecords));
  const std::string zarnadm = bin_path("zarnadm");
  int upgraded = 0;
  for (int delay_ms : {0, 5, 15, 30, 60, 100, 200, 400}) {
    std::filesystem::copy_file(old_copy, path, std::filesystem::copy_options::overwrite_existing);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execl(zarnadm.c_str(), "zarnadm", "open", tmp.path().c_str(), "sk_euro", "--company", "FIRMA", "--work", "WORK",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(std::filesystem::exists(path)) << "after " << delay_ms << " ms";
    auto t = runtime::dbf::Table::open(path);
    EXPECT_EQ(t->record_count(), static_cast<uint32_t>(kRecords)) << delay_ms;
    EXPECT_TRUE(t->field_count() == 5 || t->field_count() == 8) << delay_ms;
    if (t->field_count() == 8) ++upgraded;
  }
  // The next opening finishes the work and leaves nothing behind.
  std::filesystem::copy_file(old_copy, path, std::filesystem::copy_options::overwrite_existing);
  ChildResult r = run_child(zarnadm, {"open", tmp.path(), "sk_euro", "--company", "FIRMA", "--work", "WORK"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_TRUE(runtime::disk::temporaries_beside(path).empty());
  RecordProperty("upgraded_before_kill", upgraded);
}

// Each older structure is brought to the catalogue's, the records kept; the rates and the
// archive list are indexed anew, the company data gets its new switches.
TEST_F(TablesTest, OlderStructuresOfTheCatalogueAreUpgraded) {
  struct Case {
    std::string alias, file;
    int drop;  // fields left out at the end of the current structure
  } cases[] = {
      {"valdev", "", 3},
      {"_ar_fi", "VAVUVUZA/_ar_fi.dbf", 3},
      {"ge_nazov", "FIRMA/DATA/ge_nazov.dbf", 1},
      {"uzivjour", "VAVUVUZA/uziv0000.dbf", 1},
  };
  std::map<std::string, std::string> index_of;
  auto area_index_path = [&](const std::string& alias) { return index_of[alias]; };
  for (const auto& c : cases) {
    const auto first = open(c.alias);
    ASSERT_TRUE(first.open()) << c.alias;
    if (!first.index_path.empty()) index_of[c.alias] = area(c.alias).indexes().open_files().front();
    auto& t = area(c.alias).table();
    const std::string path = t.path();
    auto fields = t.structure();
    const int full = t.field_count();
    std::vector<Value> row(static_cast<size_t>(full));
    row[0] = fields[0].type == 'D' ? Value::date(runtime::dbf::julian_day(2026, 3, 1)) : Value::text("X");
    if (c.alias == "uzivjour") row[0] = Value::number(2.6);
    zarn::tables::close_table(c.alias);
    fields.resize(fields.size() - static_cast<size_t>(c.drop));
    row.resize(fields.size());
    write_table(path, fields, {row, row});
    // An older program's table comes without the index of this one.
    const auto index = area_index_path(c.alias);
    if (!index.empty()) std::filesystem::remove(index);
    ASSERT_EQ(open(c.alias).outcome, Outcome::kUpgraded) << c.alias;
    auto& again = area(c.alias);
    EXPECT_EQ(again.table().field_count(), full) << c.alias;
    EXPECT_EQ(again.table().record_count(), 2u) << c.alias;
    if (!again.indexes().tags().empty()) {
      EXPECT_GT(again.indexes().check(), 0u) << c.alias;
    }
    if (c.alias == "ge_nazov") {
      again.table().go_to(1);
      EXPECT_EQ(again.table().value("pof94").as_text(), "A");
      EXPECT_EQ(again.table().value("pof125").as_text(), "N");
      EXPECT_EQ(again.table().value("pof131").as_text(), "A");
      EXPECT_EQ(again.table().value("pof132").as_text(), "N");
    }
    zarn::tables::close_table(c.alias);
  }
}
