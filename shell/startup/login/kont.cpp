#include "shell/startup/login/kont.h"

#include <QLineEdit>
#include <optional>

#include "runtime/dbf/table.h"
#include "runtime/error/runtime_error.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/transcript.h"
#include "shell/core/guard.h"
#include "shell/core/installation_settings.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/startup/login/kont_form.h"
#include "shell/startup/sequence/zarnkon.h"
#include "shell/startup/zarnpubl.h"
#include "shell/tables/files.h"
#include "shell/tables/opener.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/tesklock.h"
#include "shell/tables/user_table.h"
#include "shell/tables/uzhladaj.h"
#include "shell/util/scramble.h"
#include "shell/util/text.h"

namespace zarn::startup {
namespace {

constexpr const char* kUsers = "uzivatel";
constexpr const char* kTemplate = "_sysuziv";

runtime::dbf::Table& table_of(std::string_view alias) { return core::work_areas().find(alias)->table(); }

// A scrambled field of the current record, plain and trimmed; `from_template` reads it in the
// template's code page.
std::string plain(std::string_view alias, std::string_view field, int number) {
  runtime::dbf::Table& t = table_of(alias);
  const int cp = t.code_page() ? t.code_page() : 1250;
  return trim(odhes(t.raw(t.field_index(field)), number, cp, tables::scramble_shifts()));
}

std::string launch_line() {
  const Value& z14 = publics().zarn(14);
  return z14.text.size() > 30 ? z14.text.substr(30) : std::string();
}

bool app_file(const char* name) { return publics().disk().exists(publics().pathik(7) + name); }

bool find_user(const std::string& code) { return !code.empty() && tables::uzhladaj(kUsers, 1, code); }

// The template of users: its records 1 and 2. Nothing when there is none; `ok` false when it
// exists but cannot be used (the start ends).
struct Template {
  bool ok = true;
  bool open = false;
};
Template open_template() {
  tables::set_exist_f(false);
  const tables::OpenResult r = tables::zarn_ot_(kTemplate);
  if (r.outcome == tables::Outcome::kMissing) return {};
  if (!r.open() || table_of(kTemplate).record_count() < 2) {
    if (r.open()) tables::close_table(kTemplate);
    return {false, false};
  }
  return {true, true};
}

std::string template_field(uint32_t record, std::string_view field, int number) {
  table_of(kTemplate).go_to(record);
  return plain(kTemplate, field, number);
}

// Positions 8 to 24 of zarn(14) from the user the table stands on, or "N" and blanks.
void note_user(bool found) {
  ZarnSlots& z = publics().zarn;
  if (!found) {
    z.put(14, 8, "N" + std::string(16, ' '));
    return;
  }
  z.put(14, 8, plain(kUsers, "heslo", 3).empty() ? "N" : "A");
  z.put(14, 9, pad(plain(kUsers, "firma", 4), 8));
  z.put(14, 17, pad(plain(kUsers, "work", 5), 8));
}

// The service entry: the add-on chose the user; the launch line goes on with its code.
void service_entry() {
  const std::optional<core::ServiceEntry>& svc = core::service_entry();
  const std::string line = launch_line();
  if (!svc || !svc->matches(launch_field(line, 1), launch_field(line, 2), launch_field(line, 3))) return;
  if (!core::work_areas().used(kUsers)) return;
  // Without its file the add-on's procedure gives .F. and does nothing.
  const Value ran = core::procedures().call("gexxuziv");
  if (ran.type == expr::Type::kLogical && !ran.logical) return;
  core::work_areas().select(kUsers);
  std::string next = plain(kUsers, "kod", 2) + "\t\t";
  for (int f = 4; f <= 7; ++f) next += "\t" + launch_field(line, f);
  const std::string& z14 = publics().zarn(14).text;
  publics().zarn(14) = Value::character("ANN" + z14.substr(3, 27) + next);
}

// A user made at login from the launch code (AUID:A). False when the table could not be
// locked or the template not read: the start ends.
bool create_user(const std::string& code) {
  Session& s = publics();
  if (!tables::tesklock(true, kUsers)) return false;
  const Template tmpl = open_template();
  if (!tmpl.ok) {
    table_of(kUsers).unlock_all();
    return false;
  }
  std::string firma = "FIRMA", template_work = "WORK";
  if (tmpl.open) {
    if (const std::string f = template_field(2, "firma", 6); !f.empty()) firma = f;
    if (const std::string w = upper(template_field(2, "work", 7)); !w.empty()) template_work = w;
  }
  const bool work_module = app_file("ZARNWO.APP") && s.zarn.text(7).substr(4, 1) == "A";
  const std::string work =
      work_module && !launch_field(launch_line(), 3).empty() ? upper(code) : template_work;
  const std::string name = upper(code.substr(0, 1)) + lower(code.substr(1));
  const std::string defpriv = StartPublics(s).defpriv();
  tables::append_user(table_of(kUsers), {name, code, firma, work, defpriv.empty() ? 'A' : defpriv[0]});
  s.zarn.put(7, 3, work_module && upper(code) != template_work ? "X" : "A");
  s.zarn.put(14, 5, "+");
  table_of(kUsers).unlock_all();
  if (tmpl.open) tables::close_table(kTemplate);
  core::work_areas().select(kUsers);
  return find_user(code);
}

QString info_place() {
  Session& s = publics();
  const std::string drive = s.disk().current_directory().substr(0, 2);
  const std::string root = StartPublics(s).teskdir();
  const std::size_t last = root.rfind('\\');
  if (last != std::string::npos && last > 0) return ui::qs(t1250("Inštalované na: ") + drive + root.substr(0, last));
  return ui::qs(t1250("Inštal.na disku: ") + drive);
}

QString picture(const char* name) {
  const std::string shell = tables::existsub(name);
  return shell.empty() ? QString() : QString::fromStdString(publics().disk().host_path(shell).string());
}

CodeCheck check_code(const std::string& code) {
  if (code.empty()) return CodeCheck::kEmpty;
  if (!find_user(code)) return CodeCheck::kUnknown;
  return plain(kUsers, "heslo", 3).empty() ? CodeCheck::kNoPassword : CodeCheck::kPassword;
}

// Exact over the 8 characters of the box: case and trailing letters count.
bool check_password(const std::string& code, const std::string& typed) {
  if (!find_user(code)) return false;
  runtime::dbf::Table& t = table_of(kUsers);
  const int cp = t.code_page() ? t.code_page() : 1250;
  const std::string stored = pad(odhes(t.raw(t.field_index("heslo")), 3, cp, tables::scramble_shifts()), 8);
  return stored == pad(typed, 8);
}

void logged_in(const std::string& code) {
  Session& s = publics();
  find_user(code);
  note_user(true);
  core::work_areas().find(kUsers)->set_order("_kodw");
  s.zarn(8) = Value::character(pad(plain(kUsers, "meno", 1), 30));
  s.zarn(6) = Value::character(pad(code, 8));
}

}  // namespace

bool rebuild_user_indexes() {
  Session& s = publics();
  const std::string path = table_of(kUsers).path();
  tables::close_table(kUsers);
  // Nobody may have the table while its index files go: the claim is an exclusive open.
  std::unique_ptr<runtime::dbf::Table> claim;
  core::guard([&] {
    runtime::dbf::OpenOptions o;
    o.exclusive = true;
    o.index_upkeep = false;
    claim = runtime::dbf::Table::open(path, o);
  });
  if (!claim) return false;
  for (const char* file : {"UZIV.CDX", "UZJR.CDX"})
    if (s.disk().exists(s.pathik(0) + file)) s.disk().remove_file(s.pathik(0) + file);
  claim->close();
  claim.reset();
  tables::set_exist_f(true);
  if (!tables::zarn_ot_(kUsers).open()) return false;
  core::work_areas().find(kUsers)->set_order("_kodw");
  return true;
}

std::string kont() {
  Session& s = publics();
  service_entry();
  core::work_areas().select(kUsers);
  const std::string given = launch_field(launch_line(), 1);
  KontForm form({check_code, check_password, [&] {
                   if (!rebuild_user_indexes()) return false;
                   return true;
                 }},
                s.zarn.logical(5));
  form.set_pictures(picture("maska_72"), picture("kalvent"));
  form.set_info(ui::qs("Verzia: " + trim(s.firmwork().substr(36, 5))), info_place());
  form.kod->setText(ui::qs(given));                                                  // 1
  if (!given.empty()) form.heslo->setFocus(Qt::OtherFocusReason);
  const bool found = find_user(given);
  if (!given.empty() && !found) s.zarn.put(14, 1, "X");
  note_user(found);                                                                   // 2
  if (found && plain(kUsers, "heslo", 3).empty()) {                                   // 3
    ui::transcript_form(form);
    logged_in(given);
    return given;
  }
  const std::string defpriv = StartPublics(s).defpriv();
  if (!given.empty() && !found && s.zarn.text(7).substr(2, 1) == "A" && defpriv == "A") {  // 4
    ui::transcript_form(form);
    if (!create_user(given)) {
      zarnkon_start();
      return {};
    }
    logged_in(given);
    return given;
  }
  if (ui::run_modal(form) != QDialog::Accepted) return {};                            // 5
  const std::string code = form.code();
  logged_in(code);                                                                    // 6
  return code;
}

void install_login() {
  core::procedures().add("kont", [] {
    const std::string code = kont();
    return code.empty() ? Value::boolean(false) : Value::character(code);
  });
}

}  // namespace zarn::startup
