#include "shell/tables/company_defaults.h"

#include "runtime/dbf/table.h"
#include "runtime/error/runtime_error.h"
#include "shell/core/session.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/redirect.h"

namespace zarn::tables {

namespace {

bool begins_with_a(const runtime::dbf::Table& t, int field) {
  if (field < 0) return false;
  const std::string text = t.value(field).as_text();
  return !text.empty() && (text[0] == 'A' || text[0] == 'a');
}

}  // namespace

std::string danplati(bool notv) {
  const std::string saved[] = {var_text("pt"), var_text("pt2"), var_text("zarnnaz")};
  struct Restore {
    const std::string* v;
    ~Restore() {
      set_var_text("pt", v[0]);
      set_var_text("pt2", v[1]);
      set_var_text("zarnnaz", v[2]);
    }
  } restore{saved};
  try {
    const std::string dir = notv ? publics().pathik(1) : cestar("zamw_tajne").pt;
    const std::string shell = dir + "ZAMW_UVZ.DBF";
    if (!publics().disk().exists(shell)) return "A";
    runtime::dbf::OpenOptions options;
    options.exclusive = false;
    options.read_only = true;
    auto t = runtime::dbf::Table::open(publics().disk().host_path(shell).string(), options);
    const int hlavny = t->field_index("hlavny"), odprac = t->field_index("odprac"), odmimp = t->field_index("odmimp");
    if (hlavny < 0) return "A";
    bool main_records = false, exempt = false;
    for (uint32_t r = 1; r <= t->record_count(); ++r) {
      t->go_to(r);
      const bool main = t->value(hlavny).as_logical();
      main_records = main_records || main;
      if (begins_with_a(*t, odprac) || (main && begins_with_a(*t, odmimp))) exempt = true;
    }
    return main_records && !exempt ? "N" : "A";
  } catch (const runtime::RuntimeError&) {
    return "A";
  }
}

}  // namespace zarn::tables
