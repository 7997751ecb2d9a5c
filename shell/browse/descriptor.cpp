#include "shell/browse/descriptor.h"

#include "runtime/error/runtime_error.h"
#include "runtime/workarea/work_areas.h"
#include "shell/core/session.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::browse {
namespace {

Variables& vars() { return publics().vars; }

}  // namespace

void declare_descriptor(int browses, int columns) {
  vars().declare_array("robflt0", browses, 4);
  for (const char* name : {"robflt1", "robflt2", "robflt3", "robflt4"})
    vars().declare_array(name, columns, browses);
  vars().declare_array("pomocne_ro", row::kRows, browses);
  vars().set("robflt_poc", Value::numeric(browses));
  vars().set("robflt_por", Value::numeric(1));
}

int robflt_por() {
  std::optional<double> por = number(vars(), "robflt_por");
  return por && *por >= 1 ? static_cast<int>(*por) : 0;
}

bool browse_exists() { return robflt_por() > 0 && vars().defined("pomocne_ro"); }

Value& pomocne_ro(int r) { return vars().element("pomocne_ro", r, robflt_por()); }

bool flag(int r) {
  if (!browse_exists()) return false;
  const Value& v = pomocne_ro(r);
  return v.type == expr::Type::kLogical && v.logical;
}

void set_flag(int r, bool on) { pomocne_ro(r) = Value::boolean(on); }

std::string text_row(int r) {
  if (!browse_exists()) return {};
  const Value& v = pomocne_ro(r);
  return v.type == expr::Type::kCharacter ? trim(v.text) : std::string();
}

double number_row(int r) {
  if (!browse_exists()) return 0;
  const Value& v = pomocne_ro(r);
  return v.type == expr::Type::kNumeric ? v.number : 0;
}

std::string browsed_alias() { return runtime::workarea::upper_alias(text_row(row::kAlias)); }
bool table_set() { return !browsed_alias().empty(); }
int active_column() { return static_cast<int>(number_row(row::kActiveColumn)); }
bool allows(char command) { return upper(text_row(row::kCommands)).find(command) != std::string::npos; }
bool has_print_code() { return number_row(row::kPrintCode) != 0; }

std::string repeat_command() {
  if (!browse_exists() || !vars().defined("robflt0")) return " ";
  const Value& v = vars().element("robflt0", robflt_por(), 4);
  return v.type == expr::Type::kCharacter && !trim(v.text).empty() ? upper(trim(v.text)) : " ";
}

std::string module_procedure(std::string_view program_public, std::string_view name) {
  std::optional<std::string> program = text(vars(), program_public);
  if (!program || trim(*program).empty()) return {};
  return std::string(program_public) + "." + std::string(name);
}

}  // namespace zarn::browse
