// The setting for every company: the command file goes to the same workspace of each company
// where the user table lists that workspace, and nowhere else.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/print/ge_acron.h"
#include "shell/util/scramble.h"
#include "shell/util/text.h"
#include "tests/shell/tables/tables_fixture.h"

namespace {

using runtime::dbf::Value;

// A list entry company / work, stored scrambled as the user table keeps it.
void add_entry(runtime::dbf::Table& t, const std::string& firma, const std::string& work) {
  const int cp = t.code_page();
  std::vector<Value> v(static_cast<size_t>(t.field_count()));
  auto set = [&](const char* name, Value x) { v[static_cast<size_t>(t.field_index(name))] = std::move(x); };
  for (const char* name : {"meno", "kod", "heslo"}) set(name, Value::text(std::string(t.field(t.field_index(name)).width, ' ')));
  set("firma", Value::text(zarn::zahes(zarn::pad(firma, 8), 6, cp)));
  set("work", Value::text(zarn::zahes(zarn::pad(work, 8), 7, cp)));
  for (const char* l : {"ukonc", "vymazat", "vymazane"}) set(l, Value::logical(false));
  set("zoznam", Value::logical(true));
  t.append(v);
}

class EveryCompany : public TablesTest {
 protected:
  void TearDown() override {
    zarn::core::procedures().remove("zarngeot");
    zarn::publics().vars.set("app_name", zarn::Value::character(""));
    TablesTest::TearDown();
  }
};

TEST_F(EveryCompany, CopiesGoToTheListedWorkspacesOnly) {
  for (const char* company : {"FIRMB", "FIRMC"}) inst.add_company(company);
  ASSERT_TRUE(open("uzivatel").open());
  add_entry(area("uzivatel").table(), "FIRMB", "WORK");
  add_entry(area("uzivatel").table(), "FIRMC", "INY");   // another workspace there
  add_entry(area("uzivatel").table(), "FIRMD", "WORK");  // listed, but no directory
  zarn::tables::close_table("uzivatel");
  // Inside the general settings module, through its opener, with the right at position 50.
  zarn::core::procedures().add("zarngeot", [](std::span<const zarn::Value> args) { zarn::tables::zarn_ot_(args[0].text); });
  zarn::publics().vars.set("app_name", zarn::Value::character("GE"));
  zarn::publics().zarnprivc() = std::string(49, 'N') + "A";
  zarn::print::acro_setup().scope = 4;

  ASSERT_TRUE(zarn::print::kontrola("\"zarnpdf\" %1"));
  EXPECT_EQ(read_file_bytes(host("FIRMA/WORK/NASTACRO.BAT")), "\"zarnpdf\" %1\r\n");
  EXPECT_EQ(read_file_bytes(host("FIRMB/WORK/NASTACRO.BAT")), "\"zarnpdf\" %1\r\n");
  EXPECT_FALSE(std::filesystem::exists(host("FIRMC/WORK/NASTACRO.BAT")));
  EXPECT_TRUE(zarn::MessBoxSeam::calls().empty());
}

}  // namespace
