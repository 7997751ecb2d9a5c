// A user table whose users have all ended gets a first user at the next start, before the
// login; python3-dbf reads the record back.
#include <gtest/gtest.h>

#include "tests/shell/app/zarn_run.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(FirstUser, AnInstallationWithoutActiveUsersGetsOneAtTheStart) {
  TempDir dir;
  const std::string inst = dir.path() + "/inst";
  install_demo(inst);
  const std::string users = inst + "/zarn/vavuvuza/uzivatel.dbf";
  python_dbf("for r in t:\n    with r:\n        r.ukonc = not r.zoznam\n", users, true);
  // The login form is left with ZRUŠ.
  const ZarnRun r = run_zarn({}, {inst + "/zarn/proghlav", "2", ""});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(r.boxes().empty());
  ASSERT_FALSE(r.lines.empty());
  EXPECT_EQ(r.lines.back()["end"].toInt(), 1);
  EXPECT_EQ(python_dbf("print(len(t)); r = t[-1]\nprint(r.zoznam, r.ukonc, r.vymazane, r.privilegia.strip() == 'A' * 42, r.datumzarad is not None)\n", users),
            "3\nFalse False False True True\n");
}

}  // namespace
