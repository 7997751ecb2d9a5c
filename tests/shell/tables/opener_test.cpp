// The opener on a fresh installation and on tables that older programs left.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/dbf/codepage.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/tables/catalogue.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/uzhladaj.h"
#include "shell/util/text.h"
#include "tests/shell/tables/tables_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

using runtime::dbf::FieldSpec;
using runtime::dbf::Value;
using zarn::tables::Outcome;

namespace {

// The user table as a program before the deletion mark left it: no vymazat.
std::vector<FieldSpec> users_without_vymazat() {
  std::vector<FieldSpec> f = zarn::tables::structure_of(*zarn::tables::find_table("uzivatel"));
  f.erase(f.begin() + 9);
  return f;
}

}  // namespace

TEST_F(TablesTest, EmptyUserTableGetsTheSystemUserAndTheFirstListEntry) {
  ASSERT_EQ(open("uzivatel").outcome, Outcome::kCreated);
  auto& users = area("uzivatel");
  EXPECT_EQ(users.table().record_count(), 2u);
  EXPECT_EQ(users.order(), "_KOD");
  EXPECT_EQ(users.indexes().check(), 14u);
  ASSERT_TRUE(zarn::tables::uzhladaj("uzivatel", 1, "zarnuc"));
  EXPECT_EQ(users.recno(), 1u);
  EXPECT_EQ(users.table().value("privilegia").as_text(), std::string(42, 'A'));
  ASSERT_TRUE(zarn::tables::uzhladaj("uzivatel", 3, "FIRMA", "WORK"));
  EXPECT_EQ(users.recno(), 2u);
  EXPECT_TRUE(users.table().value("zoznam").as_logical());
  ASSERT_TRUE(zarn::tables::uzhladaj("uzivatel", 6, zarn::t1250("S Y S T É M   Z A R N U C")));
  EXPECT_EQ(users.recno(), 1u);
  EXPECT_EQ(users.order(), "_KOD");  // the search leaves the order as it was
}

TEST_F(TablesTest, MissingTableWithoutCreationIsNotOpenedAndSaysNothing) {
  const auto r = open("ge_nazov", /*create=*/false);
  EXPECT_EQ(r.outcome, Outcome::kMissing);
  EXPECT_FALSE(zarn::tables::uz_exist_f());
  EXPECT_TRUE(zarn::tables::exist_f());  // set back for the next caller
  EXPECT_FALSE(zarn::core::work_areas().used("ge_nazov"));
  EXPECT_TRUE(zarn::MessBoxSeam::calls().empty());
  EXPECT_FALSE(std::filesystem::exists(host("FIRMA/DATA/ge_nazov.dbf")));
}

TEST_F(TablesTest, DeletedUserIndexIsRebuiltWithAllItsTags) {
  ASSERT_TRUE(open("uzivatel").open());
  zarn::tables::close_table("uzivatel");
  ASSERT_TRUE(std::filesystem::remove(host("VAVUVUZA/uziv.cdx")));
  ASSERT_EQ(open("uzivatel").outcome, Outcome::kOpened);
  // The notes counted the 14 tags, and the last one is gone once the index is built.
  const QString last = zarn::ui::last_wait_window_text();
  EXPECT_TRUE(last.startsWith(QString::fromUtf8("<< vytváram indexy: ")) && last.endsWith("UZIV.CDX >>14<<"))
      << last.toStdString();
  EXPECT_TRUE(zarn::ui::wait_window_text().isEmpty());
  EXPECT_EQ(area("uzivatel").indexes().tags().size(), 14u);
  EXPECT_EQ(area("uzivatel").indexes().check(), 14u);
  zarn::tables::close_table("uzivatel");
  // Another reader finds the system user under _kodw, and the list entry under _workw.
  const auto kodw = xbase_tag(host("VAVUVUZA/uzivatel.dbf"), host("VAVUVUZA/uziv.cdx"), "_KODW", "C", "KOD");
  ASSERT_EQ(kodw.size(), 2u);
  EXPECT_EQ(kodw[0], "HEADER\tkod\t!zoznam .AND. !vymazane\t0\t104\t8");
  EXPECT_EQ(kodw[1].substr(0, 2), "1\t");
  const auto workw = xbase_tag(host("VAVUVUZA/uzivatel.dbf"), host("VAVUVUZA/uziv.cdx"), "_WORKW", "C", "FIRMA");
  ASSERT_EQ(workw.size(), 2u);
  EXPECT_EQ(workw[1].substr(0, 2), "2\t");
  // dbftool, which knows none of the shell's functions that other tags of the file call, finds
  // the system user by its stored code under _kodw.
  std::string stored;
  {
    auto users = runtime::dbf::Table::open(host("VAVUVUZA/uzivatel.dbf"), {.exclusive = false, .read_only = true});
    users->go_to(1);
    stored = users->raw(users->field_index("kod"));
  }
  const ChildResult r = run_child(bin_path("dbftool"),
                                  {"seek", host("VAVUVUZA/uzivatel.dbf"), "--index", host("VAVUVUZA/uziv.cdx"),
                                   "--order", "_kodw", runtime::dbf::to_utf8(stored, 1250)});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("{\"_recno\": 1,", 0), 0u) << r.out;
}

TEST_F(TablesTest, UserTableWithoutVymazatGetsTheFieldAtItsPlace) {
  ASSERT_TRUE(open("uzivatel").open());  // two records, scrambled as the opener writes them
  zarn::tables::close_table("uzivatel");
  // The same records in a table of the older structure, written by another program's copy.
  {
    const std::string path = host("VAVUVUZA/uzivatel.dbf");
    auto now = runtime::dbf::Table::open(path);
    const std::string old = tmp.file("old.dbf");
    auto before = runtime::dbf::Table::create(old, users_without_vymazat());
    before->append_from(*now);
    before.reset();
    now.reset();
    std::filesystem::rename(old, path);
    std::filesystem::remove(host("VAVUVUZA/uziv.cdx"));
  }
  ASSERT_EQ(open("uzivatel").outcome, Outcome::kUpgraded);
  auto& users = area("uzivatel");
  ASSERT_EQ(users.table().field_count(), 15);
  EXPECT_EQ(users.table().field(9).name, "VYMAZAT");
  EXPECT_EQ(users.table().field(10).name, "MAZ_DAT");
  EXPECT_EQ(users.table().record_count(), 2u);
  EXPECT_EQ(users.indexes().check(), 14u);
  EXPECT_TRUE(zarn::tables::uzhladaj("uzivatel", 1, "zarnuc"));
}

TEST_F(TablesTest, TemplateWithOneRecordCountsAsAbsent) {
  auto fields = zarn::tables::structure_of(*zarn::tables::find_table("_sysuziv"));
  write_table(host("OBRAZY/_syszarn.dbo"), fields, {{Value::text("x")}});
  const auto r = open("_sysuziv");
  EXPECT_EQ(r.outcome, Outcome::kMissing);
  EXPECT_FALSE(zarn::tables::uz_exist_f());
  EXPECT_FALSE(zarn::core::work_areas().used("_sysuziv"));
}

TEST_F(TablesTest, UserTableStartsFromTheTemplateWhenThereIsOne) {
  auto fields = zarn::tables::structure_of(*zarn::tables::find_table("_sysuziv"));
  write_table(host("OBRAZY/_syszarn.dbo"), fields, {{Value::text("one")}, {Value::text("two")}});
  ASSERT_EQ(open("uzivatel").outcome, Outcome::kCreated);
  EXPECT_EQ(area("uzivatel").table().record_count(), 2u);
  ASSERT_TRUE(open("_sysuziv").open());
  EXPECT_EQ(area("_sysuziv").recno(), 2u);  // left on the record of new users' company and work
}

TEST_F(TablesTest, SingleUserInstallationOpensExclusivelyEvenWhenSharedIsAsked) {
  ASSERT_TRUE(open("sk_euro", true, /*exclusive=*/false).open());
  EXPECT_TRUE(area("sk_euro").table().exclusive());
  start(1250, /*network=*/true);
  ASSERT_TRUE(open("sk_euro", true, false).open());
  EXPECT_FALSE(area("sk_euro").table().exclusive());
}

TEST_F(TablesTest, SecondOpenUnderAnotherAliasKeepsTheFirst) {
  ASSERT_TRUE(open("valdev").open());
  zarn::tables::set_exist_f(true);
  ASSERT_TRUE(zarn::tables::zarn_ot_("valdev", false, true, "valdev2").open());
  EXPECT_TRUE(zarn::core::work_areas().used("valdev"));
  EXPECT_EQ(area("valdev2").table().path(), area("valdev").table().path());
  EXPECT_EQ(area("valdev2").order(), "JEDNA");
}

TEST_F(TablesTest, RatesFrom2009AreQuotedPerEuroAfterOpening) {
  ASSERT_TRUE(open("valdev").open());
  auto& rates = area("valdev").table();
  rates.append({Value::date(runtime::dbf::julian_day(2026, 1, 2)), Value::text("USD"), Value::number(1)});
  rates.append({Value::date(runtime::dbf::julian_day(2026, 1, 2)), Value::text("CZK"), Value::number(1)});
  rates.go_to(1);
  rates.replace(rates.field_index("smer"), Value::logical(true));
  rates.go_to(2);
  rates.replace(rates.field_index("smer"), Value::logical(false));
  zarn::tables::close_table("valdev");
  ASSERT_TRUE(open("valdev").open());
  auto& again = area("valdev").table();
  for (uint32_t r = 1; r <= 2; ++r) {
    again.go_to(r);
    EXPECT_TRUE(again.value("smer").as_logical()) << r;
  }
}

TEST_F(TablesTest, MissingTemplateFileIsReportedOnceAndNotOpened) {
  const auto r = open("geexp.dbo");
  EXPECT_EQ(r.outcome, Outcome::kMissing);
  ASSERT_EQ(zarn::MessBoxSeam::calls().size(), 1u);
  const auto& box = zarn::MessBoxSeam::calls()[0];
  EXPECT_EQ(box.lines[0], zarn::t1250("Chýba súbor: ") + "C:\\ZARN\\OBRAZY\\GEEXP.DBO");
  EXPECT_EQ(box.lines[2], zarn::t1250("Preinštalujte systém ZARNUC."));
  EXPECT_EQ(box.title, zarn::t1250("SYSTÉM"));
  EXPECT_EQ(box.code, 64);
}

TEST_F(TablesTest, ModuleTableIsCopiedIntoTheWorkspaceAndIndexedThere) {
  write_table(host("VAVUVUZA/zarnmods.par"),
              {{"cislo_modu", 'N', 3}, {"nazov_modu", 'C', 20}, {"win_porad", 'N', 3}},
              {{Value::number(1), Value::text("B"), Value::number(2)}, {Value::number(2), Value::text("A"), Value::number(1)}});
  ASSERT_EQ(open("zarnmods").outcome, Outcome::kOpened);
  auto& mods = area("zarnmods");
  EXPECT_EQ(mods.table().path(), host("FIRMA/WORK/zarnmods.dbf"));
  mods.go_top();
  EXPECT_EQ(mods.table().value("nazov_modu").as_text().substr(0, 1), "A");
  EXPECT_TRUE(std::filesystem::exists(host("FIRMA/WORK/zarnmods.idx")));
}

TEST_F(TablesTest, MissingModuleTableGoesToTheErrorHandlerWithCodeZero) {
  std::vector<zarn::Value> got;
  zarn::core::procedures().add("zarn_err", [&](std::span<const zarn::Value> args) {
    got.assign(args.begin(), args.end());
  });
  const auto r = open("zarnmods");
  zarn::core::procedures().remove("zarn_err");
  EXPECT_EQ(r.outcome, Outcome::kMissing);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].number, 0);
  EXPECT_EQ(got[1].text, zarn::t1250("chýba súbor \"ZARNMODS.PAR\""));
  EXPECT_EQ(got[2].text, zarn::t1250("preinštalujte systém ZARNUC"));
}

// Type byte 3 goes only to tables the plain type can describe; the code page mark is the
// installation's. python3-dbf reads each as it is meant.
TEST_F(TablesTest, NewTablesOfA852InstallationCarryItsMarkAndThePlainTypeWhereItFits) {
  start(852);
  ASSERT_EQ(open("sk_euro").outcome, Outcome::kCreated);
  ASSERT_EQ(open("ar_zozar").outcome, Outcome::kCreated);
  zarn::core::work_areas().close_all();
  struct Case {
    std::string file;
    int type;
  } cases[] = {{host("FIRMA/DATA/sk_euro.dbf"), 0x03}, {host("FIRMA/DATA/ar_zozar.dbf"), 0x30}};
  for (const auto& c : cases) {
    const std::string bytes = read_file_bytes(c.file);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), c.type) << c.file;
    EXPECT_EQ(static_cast<uint8_t>(bytes[29]), 100) << c.file;
  }
  const std::string out = python_dbf(
      "import dbf\n"
      "t = dbf.Table('" + cases[1].file + "'); t.open()\n"
      "print(t.field_names[3], t.field_info('cas_od')[0])\n");
  EXPECT_EQ(out, "cas_od 84\n");  // 'T'
}

TEST_F(TablesTest, ModuleTableWithoutAWorkspaceIsIndexedInAFileOfItsOwnThatGoesWithIt) {
  write_table(host("VAVUVUZA/zarnmods.par"), {{"win_porad", 'N', 3}}, {{Value::number(2)}, {Value::number(1)}});
  std::filesystem::remove_all(host("FIRMA/WORK"));
  const auto r = open("zarnmods");
  ASSERT_EQ(r.outcome, Outcome::kOpened) << r.error;
  const auto files = area("zarnmods").indexes().open_files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(std::filesystem::path(files[0]).parent_path(), std::filesystem::path(host("VAVUVUZA")));
  EXPECT_TRUE(std::filesystem::exists(files[0]));
  zarn::tables::close_table("zarnmods");
  EXPECT_FALSE(std::filesystem::exists(files[0]));
}

// A module's rights column: the first user, who has rights beside the special modules, gets
// them all; list entries stay empty; the table is open again with its index.
TEST_F(TablesTest, RightsColumnOfANewModuleIsAppendedAndFilled) {
  ASSERT_TRUE(open("uzivatel").open());
  ASSERT_TRUE(zarn::tables::add_user_column("ZARNUC", 100, 'C', 90));
  auto& users = area("uzivatel");
  ASSERT_EQ(users.table().field_count(), 16);
  EXPECT_EQ(users.table().field(15).name, "ZARNUC");
  users.table().go_to(1);
  EXPECT_EQ(users.table().value("zarnuc").as_text(), std::string(90, 'A'));
  users.table().go_to(2);
  EXPECT_TRUE(users.table().is_blank(users.table().field_index("zarnuc")));
  EXPECT_EQ(users.indexes().check(), 14u);
  EXPECT_TRUE(zarn::tables::uzhladaj("uzivatel", 1, "zarnuc"));
}

TEST_F(TablesTest, TheOpenersOwnNamesAreGoneWhenItReturnsAndTheCallersAreKept) {
  // pt is the opener's own: a caller's pt (the archive's floppy directory) comes back, and
  // without one an error after the open does not find a table's directory in it.
  zarn::Variables& vars = zarn::publics().vars;
  vars.set("al", zarn::Value::character("caller's"));
  ASSERT_TRUE(open("uzivatel").open());
  EXPECT_FALSE(vars.defined("pt"));
  EXPECT_FALSE(vars.defined("zarnnaz"));
  EXPECT_EQ(vars.find("al")->value.text, "caller's");
  vars.release("al");
}
