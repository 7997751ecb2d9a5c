#include "shell/tables/opener.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "runtime/dbf/codepage.h"
#include "runtime/dbf/header_repair.h"
#include "runtime/disk/host_path.h"
#include "runtime/error/runtime_error.h"
#include "runtime/workarea/work_areas.h"
#include "shell/core/guard.h"
#include "shell/core/private_variables.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/dialogs/pause.h"
#include "shell/tables/catalogue.h"
#include "shell/tables/company_defaults.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/redirect.h"
#include "shell/tables/tesklock.h"
#include "shell/tables/upgrade.h"
#include "shell/tables/user_table.h"
#include "shell/util/text.h"

namespace zarn::tables {

namespace {

using runtime::RuntimeError;
namespace err = runtime::error;

constexpr int kUpgradeFailed = 9999;

runtime::disk::Disk& disk() { return publics().disk(); }
runtime::workarea::WorkAreas& areas() { return core::work_areas(); }
std::string host(const std::string& shell) { return disk().host_path(shell).string(); }

// One call of the opener.
struct Call {
  std::string alias;  // the alias used
  bool again = false;
  bool exclusive = true;
  const TableDef* def = nullptr;
  NameContext names;
  OpenResult result;
};

// Index files the opener made for one open alone, by alias: removed when the table closes.
std::vector<std::pair<std::string, std::string>>& private_indexes() {
  static std::vector<std::pair<std::string, std::string>> files;
  return files;
}

std::vector<std::string> raw_fields_of(const TableDef* def) {
  if (!def || def->fields.data() != find_table("uzivatel")->fields.data()) return {};
  return {std::begin(kScrambledFields), std::end(kScrambledFields)};
}

// How the call in progress opens its files: dos_file keeps its own arguments as they are called
// by name, so the sharing and the fields read raw come from here.
bool exclusive_now = true;
std::vector<std::string> raw_now;

runtime::workarea::WorkArea& use(const std::string& host_path, const std::string& alias) {
  areas().select(0);
  runtime::workarea::UseOptions o;
  o.alias = alias;
  o.exclusive = exclusive_now;
  o.raw_fields = raw_now;
  return areas().use(host_path, o);
}

void report(int code, const std::string& popis, const std::string& dopor) {
  core::procedures().call("zarn_err", {Value::numeric(code), Value::character(popis), Value::character(dopor)});
}

// The index file of the table: opened, or built tag by tag under a file lock when missing.
void open_indexes(Call& c, runtime::workarea::WorkArea& area, const std::string& pt2) {
  const TableDef& def = *c.def;
  if (def.index_file.empty()) return;
  const std::string shell = pt2 + index_file_name(def, c.names);
  const std::string path = host(shell);
  c.result.index_path = shell;
  if (!disk().exists(shell)) {
    if (!tesklock(true, c.alias)) {
      areas().close(c.alias);
      throw RuntimeError(err::kFileInUseByAnother, shell);
    }
    int n = 0;
    std::string note;
    for (const auto& tag : tags_of(def)) {
      note = "<< " + t1250("vytváram indexy: ") + shell + " >>" + std::to_string(++n) + "<<";
      show_wait(note);
      area.indexes().create_tag(tag, path);
    }
    area.table().unlock_all();
    // The last tag's note would otherwise stay over the next screen until a key.
    clear_wait(note);
  } else {
    area.indexes().open_index(path);
  }
  area.set_order(def.order);
}

// A new table of the catalogue: a copy of its template when there is one, else its structure,
// in the installation's code page.
void create(const Call& c, const std::string& pt, const std::string& file) {
  const TableDef& def = *c.def;
  const std::string target = host(pt + file);
  if (def.creation == Creation::kFromTemplate) {
    std::string tmpl = def.template_file.empty() ? file_name(*find_table("_sysuziv"), c.names)
                                                 : std::string(def.template_file);
    const std::string shell_tmpl = publics().pathik(6) + tmpl;
    if (!publics().pathik(6).empty() && disk().exists(shell_tmpl)) {
      disk().copy_file(shell_tmpl, pt + file);
      return;
    }
  }
  runtime::dbf::CreateOptions options;
  options.code_page = installation_code_page();
  const auto fields = structure_of(def);
  options.type_byte = type_byte_for(options.code_page, std::all_of(fields.begin(), fields.end(), [](const auto& f) {
                                      return f.type == 'C' || f.type == 'N' || f.type == 'D' || f.type == 'L';
                                    }));
  runtime::dbf::Table::create(target, fields, options)->close();
}

bool in_module() {
  const expr::Variable* app = publics().vars.find("app_name");
  return app && app->value.type == expr::Type::kCharacter && !trim(app->value.text).empty();
}

// A column could not be inserted into the user table: reported, and outside a module the shell
// is to end (the table itself stays as it was).
void user_table_lost(const std::string& path) {
  report(kUpgradeFailed, upgrade_failure_text(path), t1250("skúste uvoľniť priestor na disku"));
  if (!in_module()) publics().zarn(2) = Value::numeric(0);
}

// The user table lacks one of its base fields: each is inserted at its place.
bool add_missing_base_fields(Call& c, const std::string& path, const std::string& index_path) {
  bool changed = false;
  for (int k = 0; k < kUserBaseFields; ++k) {
    const FieldDef& f = c.def->fields[static_cast<size_t>(k)];
    auto& area = *areas().find(c.alias);
    if (area.table().field_index(f.name) >= 0) continue;
    const int before = k == 0 ? -1 : area.table().field_index(c.def->fields[static_cast<size_t>(k - 1)].name);
    const int width = f.width ? f.width : (f.type == 'D' ? 8 : 1);
    areas().close(c.alias);
    show_wait(">> " + t1250("modifikácia súboru UZIVATEL.DBF") + "\" <<");
    roztahuj(path, index_path, std::string(f.name), before + 1, f.type, width, installation_code_page());
    use(path, c.alias);
    changed = true;
  }
  return changed;
}

// From 2009 rates are quoted per euro: every record gets smer, under a file lock.
void convert_valdev(const Call& c, runtime::workarea::WorkArea& area) {
  if (c.names.year < 2009) return;
  runtime::dbf::Table& t = area.table();
  const int smer = t.field_index("smer");
  if (smer < 0 || t.record_count() == 0) return;
  bool any_false = false;
  for (uint32_t r = 1; r <= t.record_count() && !any_false; ++r) {
    t.go_to(r);
    any_false = !t.value(smer).as_logical();
  }
  if (!any_false || !tesklock(true, area.alias())) return;
  for (uint32_t r = 1; r <= t.record_count(); ++r) {
    t.go_to(r);
    if (!t.value(smer).as_logical()) t.replace(smer, runtime::dbf::Value::logical(true));
  }
  t.unlock_all();
  area.go_top();
}

// ge_nazov after its upgrade: the new switches get their defaults.
void fill_company_defaults(runtime::workarea::WorkArea& area) {
  runtime::dbf::Table& t = area.table();
  const std::string payroll = danplati();
  const std::pair<std::string_view, std::string_view> defaults[] = {
      {"pof94", "A"}, {"pof125", "N"}, {"pof131", payroll}, {"pof132", "N"}};
  for (uint32_t r = 1; r <= t.record_count(); ++r) {
    t.go_to(r);
    for (const auto& [name, value] : defaults)
      if (const int i = t.field_index(name); i >= 0 && t.is_blank(i)) t.replace(i, runtime::dbf::Value::text(std::string(value)));
  }
}

void open_catalogue_table(Call& c) {
  const TableDef& def = *c.def;
  int slot = def.slot, index_slot = def.index_slot;
  if (def.rule == FileRule::kModuleDate && upper(c.names.module_code) == "GE") slot = index_slot = 0;
  const std::string file = file_name(def, c.names, c.alias);
  TablePaths p{publics().pathik(slot), publics().pathik(index_slot)};
  // The date table's export variant lives in the module's export directory.
  const std::string export_dir = var_text("cesta_exp");
  const bool export_variant = def.rule == FileRule::kModuleDate && c.alias.size() == 9 && c.alias.back() == 'T';
  if (!def.redirect.empty()) {
    std::string key(def.redirect);
    if (def.rule == FileRule::kModuleDate) key = lower(c.names.module_code) + key;
    p = cestar(key, def.redirect_by_slot || slot != 1, slot);
  }
  if (export_variant && !export_dir.empty()) p = {export_dir, export_dir};
  set_var_text("pt", p.pt);
  set_var_text("pt2", p.pt2);
  set_var_text("zarnnaz", upper(file.substr(0, file.find('.'))));
  const std::string shell = p.pt + file;
  c.result.path = shell;
  std::optional<int> noted;
  if (!disk().exists(shell)) {
    if (!exist_f() || def.creation == Creation::kNever) {
      set_uz_exist_f(false);
      c.result.outcome = Outcome::kMissing;
      return;
    }
    create(c, p.pt, file);
    if (installation_code_page() != 1250) noted = installation_code_page();
    c.result.outcome = Outcome::kCreated;
  } else {
    c.result.outcome = Outcome::kOpened;
  }
  const std::string path = host(shell);
  raw_now = raw_fields_of(&def);
  dos_file(p.pt, file, c.alias, c.again, c.alias, noted);
  const std::string index_path = def.index_file.empty() ? std::string() : host(p.pt2 + index_file_name(def, c.names));
  if (def.upgrade_below < 0) {
    try {
      if (add_missing_base_fields(c, path, index_path) && c.result.outcome == Outcome::kOpened)
        c.result.outcome = Outcome::kUpgraded;
    } catch (const RuntimeError& e) {
      if (e.number() != kUpgradeFailed) throw;
      user_table_lost(path);
      c.result.outcome = Outcome::kFailed;
      c.result.error = kUpgradeFailed;
      return;
    }
  } else if (def.upgrade_below > 0 && areas().find(c.alias)->table().field_count() < def.upgrade_below) {
    areas().close(c.alias);
    show_wait(">> " + t1250("modifikácia súboru ") + "\"" + upper(file) + "\" <<");
    try {
      transfor(path, structure_of(def), installation_code_page());
    } catch (const RuntimeError& e) {
      if (e.number() != kUpgradeFailed) throw;
      report(kUpgradeFailed, upgrade_failure_text(path), t1250("skúste uvoľniť priestor na disku"));
      c.result.outcome = Outcome::kFailed;
      c.result.error = kUpgradeFailed;
      return;
    }
    // The rates and the archive list are indexed anew after their upgrade.
    if ((def.alias == "valdev" || def.alias == "_ar_fi") && !index_path.empty() && disk().exists(p.pt2 + index_file_name(def, c.names)))
      disk().remove_file(p.pt2 + index_file_name(def, c.names));
    dos_file(p.pt, file, c.alias, c.again, c.alias, std::nullopt);
    if (def.alias == "ge_nazov") fill_company_defaults(*areas().find(c.alias));
    c.result.outcome = Outcome::kUpgraded;
  }
  auto& area = *areas().find(c.alias);
  open_indexes(c, area, p.pt2);
  if (def.alias == "uzivatel" && area.table().record_count() == 0) {
    add_first_records(area.table());
    area.go_top();
  }
  if (def.alias == "valdev") convert_valdev(c, area);
  if (def.alias == "_sysuziv") {
    if (area.table().record_count() < 2) {
      areas().close(c.alias);
      set_uz_exist_f(false);
      c.result.outcome = Outcome::kMissing;
      return;
    }
    area.go_to(2);
  }
}

// The module definition table: shipped in pathik0 and never written; outside a module the
// shell works on a private copy in the workspace, indexed there on win_porad.
void open_zarnmods(Call& c) {
  const std::string shipped = publics().pathik(0) + "ZARNMODS.PAR";
  set_var_text("pt", publics().pathik(0));
  set_var_text("pt2", publics().pathik(0));
  set_var_text("zarnnaz", "ZARNMODS");
  c.result.path = shipped;
  if (!disk().exists(shipped)) {
    set_uz_exist_f(false);
    c.result.outcome = Outcome::kMissing;
    report(0, t1250("chýba súbor \"ZARNMODS.PAR\""), t1250("preinštalujte systém ZARNUC"));
    return;
  }
  const std::string work = publics().pathik(4);
  const bool in_module = publics().vars.defined("app_name");
  std::string opened = shipped, index;
  if (!in_module && !work.empty() && disk().is_directory(work)) {
    opened = work + "ZARNMODS.DBF";
    if (disk().exists(opened)) disk().remove_file(opened);
    dialogs::zadrz();
    disk().copy_file(shipped, opened);
    dialogs::zadrz();
    index = work + "ZARNMODS.IDX";
    exclusive_now = true;
  } else {
    index = publics().pathik(0) + "ZM" + std::to_string(getpid()) + "_" + std::to_string(private_indexes().size()) + ".IDX";
    exclusive_now = false;
  }
  c.result.path = opened;
  areas().select(0);
  runtime::workarea::UseOptions o;
  o.alias = c.alias;
  o.exclusive = exclusive_now;
  // Never written, but opened for writing all the same: the file lock of the indexing needs it.
  auto& area = areas().use(host(opened), o);
  c.result.outcome = Outcome::kOpened;
  if (!tesklock(true, c.alias)) return;  // without the lock the stored order stays
  area.indexes().create_idx(host(index), {"", "win_porad"});
  area.table().unlock_all();
  area.indexes().set_order_file(host(index));
  if (opened == shipped) private_indexes().emplace_back(upper(c.alias), host(index));
}

// A template or form file of pathik6 (or of the path the name gives).
void open_shipped_file(Call& c, std::string name) {
  if (name.find('.') == std::string::npos) name += ".dbf";
  std::string shell = name.find('\\') != std::string::npos ? name : publics().pathik(6) + name;
  set_var_text("zarnnaz", upper(name));
  c.result.path = shell;
  if (!disk().exists(shell)) {
    set_uz_exist_f(false);
    c.result.outcome = Outcome::kMissing;
    if (exist_f())
      mess_box(t1250("Chýba súbor: ") + upper(shell), "", t1250("Preinštalujte systém ZARNUC."), "", "", "", 64,
               t1250("SYSTÉM"));
    return;
  }
  const auto slash = shell.find_last_of('\\');
  raw_now = {};
  dos_file(shell.substr(0, slash + 1), shell.substr(slash + 1), c.alias);
  c.result.outcome = Outcome::kOpened;
}

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && upper(text.substr(text.size() - end.size())) == upper(end);
}

void dispatch(Call& c, std::string_view al) {
  if (ends_with(al, ".dbo") || ends_with(al, ".fro")) return open_shipped_file(c, std::string(al));
  if (upper(al) == "ZARNMODS") return open_zarnmods(c);
  c.def = find_table(al);
  if (!c.def) throw RuntimeError(err::kFileNotFound, std::string(al), std::string(al));
  open_catalogue_table(c);
}

}  // namespace

uint8_t type_byte_for(int code_page, bool plain_fields) {
  return code_page != 1250 && plain_fields ? 0x03 : 0x30;
}

void dos_file(const std::string& dir, const std::string& name, const std::string& alias, bool again,
              const std::string& alias2, std::optional<int> noted_code_page) {
  const std::string path = host(dir + name);
  const std::string used = again ? alias2 : alias;
  auto* area = &use(path, used);
  if (again) return;
  runtime::dbf::Table& t = area->table();
  const bool unmarked = t.code_page_mark() == 0;
  if (!unmarked && !(t.record_count() == 0 && noted_code_page)) return;
  const int cp = noted_code_page ? *noted_code_page : installation_code_page();
  const uint8_t mark = runtime::dbf::mark_of_code_page(cp);
  if (t.code_page_mark() == mark) return;
  // The header bytes change only under the exclusive claim, which the repair takes; while
  // others have the table open it stays as it is.
  areas().close(used);
  try {
    runtime::dbf::RepairOptions options;
    options.code_page_mark = mark;
    options.fix_count = false;
    runtime::dbf::repair_header(path, options);
  } catch (const RuntimeError& e) {
    if (e.number() != err::kAccessDenied && e.number() != err::kFileInUse) throw;
  }
  use(path, used);
}

void open_through_module(std::string_view name) {
  const expr::Variable* app = publics().vars.find("app_name");
  if (app && app->value.type == expr::Type::kCharacter && !trim(app->value.text).empty()) {
    core::procedures().call("zarn" + lower(trim(app->value.text)) + "ot", {Value::character(std::string(name))});
    return;
  }
  zarn_ot_(name);
}

OpenResult zarn_ot_(std::string_view al, bool ex, bool ag, std::string_view al_agp) {
  // The names the error handler and the repair read while the opener runs; its own until it
  // returns, so that a later error of another procedure does not take a table's directory in
  // `pt` for its own.
  core::PrivateVariables privates(publics().vars, {"zarnnaz", "pt", "pt2", "al", "al_ag", "ag"});
  Call c;
  c.again = ag;
  c.alias = upper(ag && !al_agp.empty() ? std::string(al_agp) : std::string(al));
  if (ends_with(c.alias, ".dbo") || ends_with(c.alias, ".fro")) {
    std::string a = c.alias.substr(c.alias.find_last_of('\\') + 1);
    c.alias = a.substr(0, a.find('.'));
  }
  set_var_text("al", std::string(al));
  set_var_text("al_ag", c.alias);
  publics().vars.set("ag", Value::boolean(ag));
  if (areas().used(c.alias)) close_table(c.alias);
  c.exclusive = network_installation() ? ex : true;
  exclusive_now = c.exclusive;
  raw_now = {};
  set_uz_exist_f(true);
  set_var_text("zarnnaz", upper(al));
  set_var_text("pt", publics().pathik(0));
  set_var_text("pt2", publics().pathik(0));
  c.names = name_context();
  int last_error = 0;
  try {
    core::guard([&] {
      try {
        dispatch(c, al);
      } catch (const RuntimeError& e) {
        last_error = e.number();
        if (areas().used(c.alias)) areas().close(c.alias);
        throw;
      }
    });
  } catch (const RuntimeError& e) {
    last_error = e.number();
    if (areas().used(c.alias)) areas().close(c.alias);
  }
  if (c.result.outcome != Outcome::kMissing && !areas().used(c.alias)) {
    c.result.outcome = Outcome::kFailed;
    if (c.result.error == 0) c.result.error = last_error;
  }
  if (c.result.open()) areas().select(c.alias);
  set_exist_f(true);
  raw_now = {};
  return c.result;
}

bool add_user_column(const std::string& nm, int ix, char zt, int zd) {
  auto* area = areas().find("uzivatel");
  if (!area) return false;
  const std::string path = area->table().path();
  std::string dir = var_text("pt");
  if (trim(dir).empty()) dir = publics().pathik(0);
  const std::string index_path = host(dir + "UZIV.CDX");
  close_table("uzivatel");
  show_wait(ix < 100 ? ">> " + t1250("modifikácia súboru UZIVATEL.DBF") + "\" <<"
                     : ">> " + t1250("čakajte, dopĺňam privilégia") + " <<");
  bool inserted = true;
  try {
    roztahuj(path, index_path, nm, ix, zt, zd, installation_code_page());
  } catch (const RuntimeError& e) {
    if (e.number() != kUpgradeFailed && e.number() != err::kAccessDenied) throw;
    user_table_lost(path);
    inserted = false;
  }
  dialogs::zadrz();
  set_exist_f(true);
  return zarn_ot_("uzivatel").open() && inserted;
}

void close_all_tables() {
  areas().close_all();
  for (const auto& [alias, file] : private_indexes()) runtime::disk::remove_file(file);
  private_indexes().clear();
}

void close_table(std::string_view alias) {
  const std::string key = upper(alias);
  if (areas().used(key)) areas().close(key);
  auto& files = private_indexes();
  for (auto it = files.begin(); it != files.end();) {
    if (it->first == key) {
      runtime::disk::remove_file(it->second);
      it = files.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace zarn::tables
