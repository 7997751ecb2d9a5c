#include "shell/errors/kontrola.h"

#include <array>
#include <string_view>

#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::errors {
namespace {

// The modules with a working month: the variables of month and year; their maxima are named
// variable + "max".
struct Period {
  std::string_view code, month, year;
};
constexpr std::array kPeriods = {
    Period{"IM", "zpmes", "zprok"},
    Period{"MY", "mymes", "myrok"},
    Period{"PO", "pomes", "porok"},
    Period{"JA", "james", "jarok"},
};

// A period above the maximum is put back to the maximum. Periods compare as year and month
// together: an earlier year with a later month is inside the range.
void restore_period(const Period& p) {
  Variables& vars = publics().vars;
  const std::string month_max = std::string(p.month) + "max",
                    year_max = std::string(p.year) + "max";
  const auto month = number(vars, p.month), year = number(vars, p.year);
  const auto mmax = number(vars, month_max), ymax = number(vars, year_max);
  if (!month || !year || !mmax || !ymax) return;
  if (*year * 100 + *month <= *ymax * 100 + *mmax) return;
  vars.set(p.month, Value::numeric(*mmax));
  vars.set(p.year, Value::numeric(*ymax));
}

}  // namespace

void kontrola() {
  const std::optional<std::string> app = text(publics().vars, "app_name");
  if (!app || trim(*app).empty()) return;
  const std::string code = upper(trim(*app));
  for (const Period& p : kPeriods)
    if (code == p.code) restore_period(p);
  if (logical(publics().vars, "stare_pop").value_or(false))
    core::procedures().call(lower(code) + "_uvbox");
  else
    core::procedures().call("zob" + lower(code) + "mnu.obnovmnu", {Value::numeric(0)});
}

}  // namespace zarn::errors
