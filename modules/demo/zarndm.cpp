// The demo module application DM: a book of entries in its own table DMKNIHA.DBF in the
// company's data directory. It opens its table through its own opener, writes under the lock
// every shared write takes, and raises an error on request (the variable dm_chyba holds its
// number; the request is used up by raising it once), so that the shell's handling of module
// errors can be seen on a real module.
#include <span>
#include <string>

#include "modules/demo/dm_book.h"
#include "modules/demo/dm_browse.h"
#include "modules/demo/dm_fedit.h"
#include "modules/demo/dm_print.h"
#include "modules/demo/dm_menu.h"
#include "modules/demo/dm_query.h"
#include "modules/demo/dm_tables.h"
#include "runtime/dbf/table.h"
#include "runtime/error/runtime_error.h"
#include "runtime/expr/date_text.h"
#include "runtime/workarea/work_areas.h"
#include "shell/core/clock.h"
#include "shell/core/guard.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/tables/opener.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/tesklock.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"

namespace {

using zarn::Value;
namespace dbf = runtime::dbf;
using zarn::demo::kBook;

constexpr const char* kBookFile = "DMKNIHA.DBF";

zarn::Variables& vars() { return zarn::publics().vars; }

std::vector<dbf::FieldSpec> book_structure() {
  return {{"CISLO", 'N', 6, 0}, {"NAZOV", 'C', 30, 0}, {"SUMA", 'N', 12, 2},
          {"KODIK", 'C', 8, 0}, {"DATIK", 'D', 0, 0},  {"CASIK", 'C', 8, 0}};
}

// zarndmot(alias, flag): the module's opener, with the shell opener's exist_f protocol. Other
// aliases are the shell's own tables.
Value zarndmot(std::span<const Value> args) {
  const std::string alias = args.empty() ? std::string() : zarn::upper(zarn::trim(args[0].text));
  if (zarn::demo::open_print_table(zarn::lower(alias))) return Value::boolean(zarn::core::work_areas().used(alias));
  if (alias != kBook) {
    const bool exclusive =
        args.size() > 1 && args[1].type == zarn::expr::Type::kLogical && args[1].logical;
    return Value::boolean(zarn::tables::zarn_ot_(alias, exclusive).open());
  }
  const bool create = zarn::logical(vars(), "exist_f").value_or(true);
  vars().set("uz_exist_f", Value::boolean(true));
  vars().set("exist_f", Value::boolean(true));
  vars().set("zarnnaz", Value::character(kBookFile));
  runtime::disk::Disk& disk = zarn::publics().disk();
  const std::string shell_path = zarn::publics().pathik(1) + kBookFile;
  const std::string host = disk.host_path(shell_path).string();
  runtime::workarea::WorkAreas& areas = zarn::core::work_areas();
  if (areas.used(alias)) return Value::boolean(true);
  if (!disk.exists(shell_path)) {
    if (!create) {
      vars().set("uz_exist_f", Value::boolean(false));
      return Value::boolean(false);
    }
    dbf::Table::create(host, book_structure());
  }
  areas.select(0);
  areas.use(host, {.alias = alias, .exclusive = !zarn::tables::network_installation()});
  return Value::boolean(true);
}

// One entry of the book, written under the lock.
void add_entry(const std::string& name) {
  runtime::workarea::WorkAreas& areas = zarn::core::work_areas();
  areas.select(kBook);
  if (!zarn::tables::tesklock(true, kBook)) return;
  dbf::Table& book = areas.current_area().table();
  const int64_t now = zarn::core::now_ms();
  book.append({dbf::Value::number(book.record_count() + 1.0), dbf::Value::text(name),
               dbf::Value::number(0), dbf::Value::text(zarn::publics().zarn(6).text),
               dbf::Value::date(static_cast<int32_t>(now / zarn::expr::kMsPerDay)),
               dbf::Value::text(zarn::expr::time_text(now % zarn::expr::kMsPerDay))});
  book.unlock_all();
}

// zarndm: the main procedure; it ends with the module's menu. dm_kroky counts the statements
// that ran to their end.
Value zarndm(std::span<const Value>) {
  vars().set("dm_kroky", Value::numeric(0));
  auto step = [] {
    vars().set("dm_kroky", Value::numeric(zarn::number(vars(), "dm_kroky").value_or(0) + 1));
  };
  zarn::core::guard([] { zarndmot({{Value::character(kBook)}}); });
  step();
  zarn::core::guard([] {
    if (auto n = zarn::number(vars(), "dm_chyba")) {
      vars().release("dm_chyba");
      throw runtime::RuntimeError(static_cast<int>(*n), "raised by the demo module on request");
    }
  });
  step();
  zarn::core::guard([] { add_entry("demo"); });
  step();
  zarn::core::procedures().call("dm_menu");
  return Value::boolean(true);
}

}  // namespace

extern "C" void zarn_module_register(zarn::core::ModuleProcedures& procs) {
  procs.add("zarndm", zarndm);
  procs.add("zarndmot", zarndmot);
  zarn::demo::register_dm_fedit(procs);
  zarn::demo::register_dm_browse(procs);
  zarn::demo::register_dm_book(procs);
  zarn::demo::register_dm_menu(procs);
  // dm_zapis: a new entry in the book, from the menu.
  procs.add("dm_zapis", [] {
    zarndmot({{Value::character(kBook)}});
    add_entry("menu");
  });
  zarn::demo::register_dm_query(procs);
  procs.add("zobdmmnu.obnovmnu", [](std::span<const Value> args) {
    vars().set("dm_obnovmnu", args.empty() ? Value::numeric(-1) : args[0]);
  });
  procs.add("dm_uvbox", [] { vars().set("dm_uvbox", Value::boolean(true)); });
  // dm_chyba(n): raises error n, for the shell's tests calling into the module by name.
  procs.add("dm_chyba", [](std::span<const Value> args) {
    throw runtime::RuntimeError(args.empty() ? 0 : static_cast<int>(args[0].number),
                                "raised on request");
  });
}
