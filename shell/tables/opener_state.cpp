#include "shell/tables/opener_state.h"

#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "runtime/dbf/value.h"
#include "shell/core/clock.h"
#include "shell/core/session.h"
#include "shell/util/text.h"

namespace zarn::tables {

namespace {

Variables& vars() { return publics().vars; }

const Value* defined(std::string_view name) {
  const expr::Variable* v = vars().find(name);
  return v && !v->is_array ? &v->value : nullptr;
}

std::string defined_text(std::string_view name) {
  const Value* v = defined(name);
  return v && v->type == expr::Type::kCharacter ? trim(v->text) : std::string();
}

}  // namespace

bool exist_f() {
  const Value* v = defined("exist_f");
  return !v || v->type != expr::Type::kLogical || v->logical;
}
void set_exist_f(bool value) { vars().set("exist_f", Value::boolean(value)); }
bool uz_exist_f() {
  const Value* v = defined("uz_exist_f");
  return v && v->type == expr::Type::kLogical && v->logical;
}
void set_uz_exist_f(bool value) { vars().set("uz_exist_f", Value::boolean(value)); }

std::string var_text(std::string_view name) {
  const Value* v = defined(name);
  return v && v->type == expr::Type::kCharacter ? v->text : std::string();
}
void set_var_text(std::string_view name, const std::string& value) { vars().set(name, Value::character(value)); }

int installation_code_page() {
  const std::string& fw = publics().firmwork();
  const char letter = fw.size() >= 2 ? fw[1] : 'W';
  if (letter == 'W') return 1250;
  if (letter == 'L') return 852;
  return 895;
}

bool network_installation() {
  const Value& v = publics().zarn(5);
  return v.type == expr::Type::kLogical && v.logical;
}

std::string installation_number() { return at(publics().firmwork(), 3, 4); }

NameContext name_context() {
  NameContext ctx;
  ctx.installation_number = trim(installation_number());
  int y = 0, m = 0, d = 0;
  runtime::dbf::civil_date(static_cast<int32_t>(core::today()), y, m, d);
  ctx.year = y;
  ctx.module_code = defined_text("zmen_app");
  if (ctx.module_code.empty()) ctx.module_code = defined_text("app_name");
  if (ctx.module_code.empty()) ctx.module_code = "GE";
  const Value& z7 = publics().zarn(7);
  if (z7.type == expr::Type::kCharacter) ctx.template_suffix = at(z7.text, 41, 4);
  return ctx;
}

namespace {
ScrambleShifts& shifts_in_force() {
  static ScrambleShifts shifts;
  return shifts;
}
}  // namespace

const ScrambleShifts& scramble_shifts() { return shifts_in_force(); }
void set_scramble_shifts(const ScrambleShifts& shifts) { shifts_in_force() = shifts; }

void show_wait(const std::string& text) { ui::wait_window(ui::qs(text)); }

void clear_wait(const std::string& text) {
  if (ui::wait_window_text() == ui::qs(text)) ui::clear_wait_window();
}

}  // namespace zarn::tables
