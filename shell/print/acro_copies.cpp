#include "shell/print/acro_copies.h"

#include <vector>

#include "runtime/dbf/codepage.h"
#include "runtime/dbf/table.h"
#include "runtime/error/runtime_error.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/tables/opener.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/uzhladaj.h"
#include "shell/util/scramble.h"
#include "shell/util/text.h"

namespace zarn::print {

namespace {

constexpr const char* kUsers = "uzivatel";

// Through the running module's opener when a module runs, else the shell's.
bool open_users() {
  const expr::Variable* app = publics().vars.find("app_name");
  std::string module = app && app->value.type == expr::Type::kCharacter ? trim(app->value.text) : std::string();
  if (module.empty()) tables::zarn_ot_(kUsers);
  else core::procedures().call("zarn" + lower(module) + "ot", {Value::character(kUsers)});
  return core::work_areas().find(kUsers) != nullptr;
}

// "C:\ZARN\FIRMA\WORK\" -> {"C:\ZARN\", "FIRMA", "WORK"}.
struct WorkspacePath {
  std::string root, company, work;
};
WorkspacePath split_workspace(const std::string& pathik4) {
  std::string p = pathik4;
  if (!p.empty() && p.back() == '\\') p.pop_back();
  size_t w = p.find_last_of('\\');
  size_t c = w == std::string::npos || w == 0 ? std::string::npos : p.find_last_of('\\', w - 1);
  if (c == std::string::npos) return {};
  return {p.substr(0, c + 1), p.substr(c + 1, w - c - 1), p.substr(w + 1)};
}

// The companies of the list entries, in company order.
std::vector<std::string> companies(::runtime::workarea::WorkArea& users) {
  ::runtime::dbf::Table& t = users.table();
  const int cp = t.code_page() ? t.code_page() : ::runtime::dbf::kShellCodePage;
  const int firma = t.field_index("firma");
  std::vector<std::string> out;
  users.set_order("_firmaw");
  for (users.go_top(); !users.eof(); users.skip()) out.push_back(trim(odhes(t.raw(firma), 6, cp, tables::scramble_shifts())));
  return out;
}

}  // namespace

bool copy_to_other_companies(const std::string& command_file) {
  ui::wait_window(ui::progress_note(ui::qs(t1250("čakajte - nastavujem"))));
  struct Clear {
    ~Clear() { ui::clear_wait_window(); }
  } clear;
  const std::string here = publics().pathik(4);
  const WorkspacePath ws = split_workspace(here);
  if (ws.work.empty() || !open_users()) return false;
  ::runtime::workarea::WorkArea& users = *core::work_areas().find(kUsers);
  const auto saved = users.save();
  ::runtime::disk::Disk& disk = publics().disk();
  const std::string name = command_file.substr(command_file.find_last_of('\\') + 1);
  for (const std::string& company : companies(users)) {
    if (!tables::uzhladaj(kUsers, 3, company, ws.work)) continue;
    const std::string target = ws.root + company + "\\" + ws.work + "\\";
    if (upper(target) == upper(here) || !disk.is_directory(target)) continue;
    disk.copy_file(command_file, target + name);
  }
  users.restore(saved);
  tables::close_table(kUsers);
  return true;
}

}  // namespace zarn::print
