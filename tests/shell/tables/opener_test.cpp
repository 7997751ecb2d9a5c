// The opener on a fresh installation and on tables that older programs left.
#include <gtest/gtest.h>

#include "shell/core/run_context.h"
#include "shell/tables/opener_state.h"
#include "tests/shell/tables/tables_fixture.h"

using zarn::tables::Outcome;

TEST_F(TablesTest, EmptyUserTableGetsTheSystemUserAndTheFirstListEntry) {
  ASSERT_EQ(open("uzivatel").outcome, Outcome::created);
  auto& users = area("uzivatel");
  EXPECT_EQ(users.table().record_count(), 2u);
  EXPECT_EQ(users.order(), "_KOD");
  const auto entries = users.indexes().tag_entries("_kodw");
  EXPECT_EQ(entries.size(), 1u);
  EXPECT_EQ(users.indexes().check(), 14u);
}
