// The module state restore after an error: the working period back into its range, the menu
// restored through the module's own hooks.
#include "shell/errors/kontrola.h"

#include <gtest/gtest.h>

#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/errors/zarn_err.h"
#include "tests/shell/errors/company.h"

namespace zarn::errors {
namespace {

TEST(Kontrola, PeriodAboveItsMaximumIsPutBackAndTheMenuRestored) {
  Variables& vars = publics().vars;
  std::vector<std::string> hooks;
  core::ModuleProcedures module("IM");
  module.add("zobimmnu.obnovmnu", [&](std::span<const Value> args) {
    hooks.push_back("obnovmnu " + std::to_string(static_cast<int>(args[0].number)));
  });
  module.add("im_uvbox", [&] { hooks.push_back("im_uvbox"); });
  struct Case {
    int year, month;  // the period before
    bool stare_pop;
    int want_year, want_month;
    std::string hook;
  } cases[] = {
      {2027, 1, false, 2026, 12, "obnovmnu 0"},   // a later year
      {2026, 12, false, 2026, 12, "obnovmnu 0"},  // the maximum itself
      {2025, 12, true, 2025, 12, "im_uvbox"},     // an earlier year with a later month is inside
      {2026, 13, false, 2026, 12, "obnovmnu 0"},
  };
  vars.set("app_name", Value::character("im"));
  vars.set("zprokmax", Value::numeric(2026));
  vars.set("zpmesmax", Value::numeric(12));
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.year) + "/" + std::to_string(k.month));
    hooks.clear();
    vars.set("zprok", Value::numeric(k.year));
    vars.set("zpmes", Value::numeric(k.month));
    vars.set("stare_pop", Value::boolean(k.stare_pop));
    kontrola();
    EXPECT_EQ(vars.find("zprok")->value.number, k.want_year);
    EXPECT_EQ(vars.find("zpmes")->value.number, k.want_month);
    EXPECT_EQ(hooks, std::vector<std::string>{k.hook});
  }
  for (const char* name : {"app_name", "zprokmax", "zpmesmax", "zprok", "zpmes", "stare_pop"})
    vars.release(name);
}

TEST(VypisChyb, WhetherTheUserMayGoOn) {
  testing::Company c;
  struct Case {
    std::string label;
    std::function<void()> call;
    int answer;
    int code;
    std::string how;
  } cases[] = {
      {"no texts: the handler's last, may go on", [] { vypis_chyb(); }, 1, 305, "went on"},
      {"no texts, Zrušiť", [] { vypis_chyb(); }, 2, 305, "ended"},
      {"two texts: may not go on", [] { vypis_chyb("p", "d"); }, 1, 16, "ended"},
      {"three texts, may go on", [] { vypis_chyb("p", "d", true); }, 1, 305, "went on"},
      {"three texts, may not", [] { vypis_chyb("p", "d", false); }, 1, 16, "ended"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    MessBoxSeam::reset();
    MessBoxSeam::answer_next(k.answer);
    EXPECT_EQ(testing::run_in_shell([&](int) { k.call(); }).how, k.how);
    ASSERT_EQ(MessBoxSeam::calls().size(), 1u);
    EXPECT_EQ(MessBoxSeam::calls()[0].code, k.code);
    publics().zarn(2) = Value::numeric(1200);
  }
}

}  // namespace
}  // namespace zarn::errors
