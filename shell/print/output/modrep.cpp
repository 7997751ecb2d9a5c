// modrep: the user's own layout, copied from the chosen one and edited in the designer.
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include "runtime/dbf/table.h"
#include "runtime/disk/host_path.h"
#include "runtime/report/designer_window.h"
#include "runtime/ui/key_map.h"
#include "shell/core/clock.h"
#include "shell/core/guard.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/dialogs/standard_keys.h"
#include "shell/print/output/layout_kind.h"
#include "shell/print/output/output_state.h"
#include "shell/print/output/print_output.h"
#include "shell/tables/opener.h"
#include "shell/tables/tesklock.h"
#include "shell/tables/user_table.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace zarn::print {

namespace {

using runtime::dbf::Value;
using runtime::workarea::WorkArea;

constexpr std::string_view kErrorTitle = "systém ZARNUC: správa o chybe";

runtime::disk::Disk& disk() { return publics().disk(); }
std::string host(const std::string& shell) { return disk().host_path(shell).string(); }

void remove_if_there(const std::string& shell) {
  if (disk().exists(shell)) disk().remove_file(shell);
}

// A layout file without its memo file, or the reverse, is of no use: removed.
void remove_half_pair(const std::string& layout, LayoutKind kind) {
  std::string memo = memo_of(layout, kind);
  if (disk().exists(layout) != disk().exists(memo)) {
    remove_if_there(layout);
    remove_if_there(memo);
  }
}

// The same file on the disk, however the names are spelt (the lookup is case blind).
bool same_layout(const std::string& a, const std::string& b) {
  return disk().exists(a) && disk().exists(b) && runtime::disk::same_file(host(a), host(b));
}

void copy_pair(const std::string& from, const std::string& to, LayoutKind kind) {
  disk().copy_file(from, to);
  disk().copy_file(memo_of(from, kind), memo_of(to, kind));
}

// Opens a table through the running module's opener, allowed to create it; true when the
// alias is then open.
bool open_through_module(std::string_view name, std::string_view alias) {
  if (core::work_areas().used(alias)) return true;
  publics().vars.set("exist_f", expr::Value::boolean(true));
  tables::open_through_module(name);
  return core::work_areas().used(alias);
}

// The entry of a list whose menoobrazu is `name` (compared in capitals, trimmed); 0 none.
uint32_t entry_named(WorkArea& list, const std::string& name) {
  runtime::dbf::Table& t = list.table();
  int field = t.field_index("MENOOBRAZU");
  if (field < 0) return 0;
  uint32_t was = t.recno(), found = 0;
  for (uint32_t r = 1; r <= t.record_count() && found == 0; ++r) {
    t.go_to(r);
    if (upper(trim(t.value(field).as_text())) == name) found = r;
  }
  if (was >= 1 && was <= t.record_count()) t.go_to(was);
  return found;
}

using Fields = std::vector<std::pair<std::string, Value>>;

// The chosen entry's fields, as the new entry takes them over.
Fields chosen_entry(LayoutKind kind) {
  Fields out;
  WorkArea* list = core::work_areas().find(names_of(kind).list_alias);
  if (list == nullptr || list->eof() || list->bof()) return out;
  runtime::dbf::Table& t = list->table();
  for (int i = 0; i < t.field_count(); ++i) out.emplace_back(t.field(i).name, t.value(i));
  return out;
}

void put(Fields& fields, const std::string& name, Value value) {
  for (auto& [n, v] : fields)
    if (n == name) return void(v = std::move(value));
  fields.emplace_back(name, std::move(value));
}

// Writes the fields the table has (with the audit fields) into record `recno`, or a new record
// when 0, under the table's file lock. False when the lock could not be had.
bool write_entry(WorkArea& list, uint32_t recno, const Fields& fields) {
  if (!tables::tesklock(true, list.alias())) return false;
  runtime::dbf::Table& t = list.table();
  Fields all = fields;
  put(all, "KODIK", Value::text(tables::audit_user()));
  put(all, "DATIK", Value::date(static_cast<int32_t>(core::today())));
  put(all, "CASIK", Value::text(tables::audit_time()));
  std::vector<std::pair<int, Value>> values;
  for (const auto& [name, value] : all)
    if (int i = t.field_index(name); i >= 0) values.emplace_back(i, value);
  if (recno == 0) t.append_blank();
  else t.go_to(recno);
  t.replace(values);
  t.unlock_all();
  return true;
}

// The own layout entered in the lists; false when a lock stopped it.
bool enter_in_lists(LayoutKind kind, const std::string& entry_name) {
  const KindNames& names = names_of(kind);
  Variables& vars = publics().vars;
  const std::string description = text(vars, "mod_txt").value_or("");
  const bool query = logical(vars, "frq_mode").value_or(false);
  WorkArea* list = core::work_areas().find(names.list_alias);
  if (list == nullptr) return true;
  if (uint32_t there = entry_named(*list, entry_name)) {
    if (!write_entry(*list, there, {{"TEXT_TLAC", Value::text(description)}})) return false;
    if (query && open_through_module(names.own_list, names.own_list)) {
      WorkArea* own = core::work_areas().find(names.own_list);
      if (uint32_t mine = entry_named(*own, entry_name))
        return write_entry(*own, mine, {{"TEXT_TLAC", Value::text(description)}});
    }
    return true;
  }
  Fields entry = chosen_entry(kind);
  put(entry, "MENOOBRAZU", Value::text(entry_name));
  put(entry, "TEXT_TLAC", Value::text(description));
  if (names.own_entry_open_end) put(entry, "ROK_DO", Value::number(9999));
  if (open_through_module(names.own_list, names.own_list)) {
    WorkArea* own = core::work_areas().find(names.own_list);
    if (!write_entry(*own, entry_named(*own, entry_name), entry)) return false;
  }
  if (!query) {
    // From now on the list is the module's list together with the user's own.
    core::work_areas().close(names.list_alias);
    if (!open_through_module(names.query, names.list_alias)) open_through_module(names.list_alias, names.list_alias);
    vars.set("frq_mode", expr::Value::boolean(true));
  }
  list = core::work_areas().find(names.list_alias);
  if (list == nullptr || entry_named(*list, entry_name) != 0) return true;
  return write_entry(*list, 0, entry);
}

// The designer on the own layout, modal over the dialog: the dialog disabled, every key its own.
void edit_in_designer(const std::string& layout, const DialogHooks& hooks) {
  ui::KeyTrap::instance().save();
  ui::KeyTrap::instance().map().clear_all();
  if (hooks.dialog) hooks.dialog->setEnabled(false);
  {
    QPointer<runtime::report::DesignerWindow> designer = new runtime::report::DesignerWindow(host(layout));
    designer->setObjectName("tlac_designer");
    designer->setAttribute(Qt::WA_DeleteOnClose);
    designer->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(designer, &QObject::destroyed, &loop, &QEventLoop::quit);
    designer->show();
    loop.exec();
  }
  if (hooks.dialog) hooks.dialog->setEnabled(true);
  ui::KeyTrap::instance().restore();
  if (hooks.refresh_list) hooks.refresh_list();
  dialogs::cistif();
}

}  // namespace

void modrep(bool novy, LayoutKind kind, const DialogHooks& hooks) {
  const KindNames& names = names_of(kind);
  Variables& vars = publics().vars;
  const std::string title = t1250(names.modify_title);
  if (trim(text(vars, "mod_rep").value_or("")).empty()) {
    mess_box(t1250("Nie je zadaný názov súboru pre vlastný tlačový výstup."), "", "", "", "", "", 48, title);
    return;
  }
  const std::string own = own_layout(kind), chosen = chosen_layout();
  remove_half_pair(own, kind);
  const bool own_exists = layout_pair_exists(own, kind);
  const std::string source_missing = t1250("Nie je zvolený existujúci obraz na ");
  if (novy && !layout_pair_exists(chosen, kind)) {
    mess_box(source_missing + t1250("kopírovanie"), "", "", "", "", "", 64, t1250(kErrorTitle));
    return;
  }
  bool copy = !own_exists;
  if (novy && own_exists) {
    if (mess_box(t1250("Súbor ") + upper(own) + t1250(" už existuje."),
                 t1250("Chcete zrušiť existujúci tlačový výstup?"), "", "", "", "", 292, title) == 7)
      return;
    // Copying a layout onto itself would delete the only copy: it is opened as it is.
    if (!same_layout(own, chosen)) {
      remove_if_there(own);
      remove_if_there(memo_of(own, kind));
      copy = true;
    }
  }
  if (!novy && !own_exists) {
    if (mess_box(t1250("Súbor ") + upper(own) + t1250(" neexistuje."), t1250(names.create_question), "", "", "", "", 36,
                 title) != 6)
      return;
    if (!layout_pair_exists(chosen, kind)) {
      mess_box(source_missing + t1250("modifikovanie"), "", "", "", "", "", 64, t1250(kErrorTitle));
      return;
    }
  }
  bool entered = true;
  core::guard([&] {
    if (copy && list_mode()) entered = enter_in_lists(kind, upper(trim(text(vars, "mod_rep").value_or(""))) +
                                                        std::string(names.layout_ext));
  });
  if (!entered) return;
  if (copy) core::guard([&] { copy_pair(chosen, own, kind); });
  if (!layout_pair_exists(own, kind)) {
    remove_half_pair(own, kind);
    return;
  }
  core::guard([&] { edit_in_designer(own, hooks); });
}

}  // namespace zarn::print
