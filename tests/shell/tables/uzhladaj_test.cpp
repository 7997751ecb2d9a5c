// The user search in every mode, on user tables in 1250 and in 852.
#include <gtest/gtest.h>

#include "shell/tables/uzhladaj.h"
#include "shell/util/scramble.h"
#include "shell/util/text.h"
#include "tests/shell/tables/tables_fixture.h"

using runtime::dbf::Value;

namespace {

// Adds a user, an active list entry and a shelved one to the open user table.
void add_records(runtime::dbf::Table& t) {
  const int cp = t.code_page();
  auto row = [&](std::string meno, std::string kod, std::string firma, std::string work, bool list, bool shelved) {
    std::vector<Value> v(static_cast<size_t>(t.field_count()));
    auto set = [&](const char* name, Value x) { v[static_cast<size_t>(t.field_index(name))] = std::move(x); };
    const int f_firma = list ? 6 : 4, f_work = list ? 7 : 5;
    set("meno", Value::text(zarn::zahes(zarn::pad(meno, 30), 1, cp)));
    set("kod", Value::text(zarn::zahes(zarn::pad(kod, 8), 2, cp)));
    set("heslo", Value::text(std::string(8, ' ')));
    set("firma", Value::text(zarn::zahes(zarn::pad(firma, 8), f_firma, cp)));
    set("work", Value::text(zarn::zahes(zarn::pad(work, 8), f_work, cp)));
    for (const char* l : {"zoznam", "ukonc", "vymazat", "vymazane"}) set(l, Value::logical(false));
    set("zoznam", Value::logical(list));
    set("vymazane", Value::logical(shelved));
    t.append(v);
  };
  row(zarn::t1250("Čiernik Ján"), "JAN", "FIRMA", "WORK", false, false);  // 3
  row("", "", "STARA", "SKLAD", true, false);                              // 4
  row("", "", "ODLOZ", "W1", true, true);                                  // 5
}

}  // namespace

class UserSearch : public TablesTest, public ::testing::WithParamInterface<int> {};

TEST_P(UserSearch, EveryModeFindsItsRecord) {
  start(GetParam());
  ASSERT_TRUE(open("uzivatel").open());
  auto& users = area("uzivatel");
  add_records(users.table());
  const int cp = users.table().code_page();
  ASSERT_EQ(cp, GetParam());
  struct Case {
    int mode;
    std::string key1, key2;
    uint32_t recno;  // 0: not found
  } cases[] = {
      {1, "JAN", "", 3},
      {1, "NIKTO", "", 0},
      {2, "STARA", "", 4},
      {3, "STARA", "SKLAD", 4},
      {3, "STARA", "INY", 0},
      {4, "ODLOZ", "", 5},
      {4, "STARA", "", 0},  // active, not shelved
      {5, "ODLOZ", "W1", 5},
      {6, zarn::t1250("Čiernik Ján"), "", 3},
      {6, zarn::t1250("ČIERNIK JÁN"), "", 0},  // the collation key tells case apart
      {-1, zarn::zahes(zarn::pad("JAN", 8), 2, cp), "", 3},
      {-3, zarn::zahes(zarn::pad("STARA", 8), 6, cp), zarn::zahes(zarn::pad("SKLAD", 8), 7, cp), 4},
  };
  for (const auto& c : cases) {
    const bool found = zarn::tables::uzhladaj("uzivatel", c.mode, c.key1, c.key2);
    EXPECT_EQ(found, c.recno != 0) << "mode " << c.mode << " " << c.key1;
    if (c.recno) {
      EXPECT_EQ(users.recno(), c.recno) << "mode " << c.mode;
    }
    EXPECT_EQ(users.order(), "_KOD");
  }
}

INSTANTIATE_TEST_SUITE_P(CodePages, UserSearch, ::testing::Values(1250, 852, 895));
