#include "shell/forms/invlabel.h"

#include "runtime/ui/bound_source.h"
#include "runtime/workarea/work_areas.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/forms/dokonc_maz.h"
#include "shell/forms/f1_box.h"
#include "shell/forms/layout.h"
#include "shell/tables/tesklock.h"

namespace zarn::forms {
namespace {

std::string arg_text(std::span<const Value> args, size_t i) {
  return i < args.size() && args[i].type == expr::Type::kCharacter ? args[i].text : std::string();
}
double arg_number(std::span<const Value> args, size_t i, double fallback) {
  return i < args.size() && args[i].type == expr::Type::kNumeric ? args[i].number : fallback;
}
bool arg_logical(std::span<const Value> args, size_t i) {
  return i < args.size() && args[i].type == expr::Type::kLogical && args[i].logical;
}

// A record of a shared table is written only under its record lock (tesklock); a lock this
// write took is released after it, one the caller held stays.
bool locked_write(runtime::workarea::WorkArea& area, const std::function<void()>& write) {
  runtime::dbf::Table& table = area.table();
  uint32_t recno = table.recno();
  bool held = table.file_locked() || table.record_locked(recno);
  if (!tables::tesklock(false, area.alias(), recno)) return false;
  write();
  if (!held && !table.exclusive()) table.unlock_record(recno);
  return true;
}

void add(core::Procedures& procs, std::string_view name, core::Procedure p) {
  if (!procs.registered(name)) procs.add(name, std::move(p));
}

}  // namespace

void invlabel() {
  auto& procs = core::procedures();
  add(procs, "invlabel", core::procedure([] {}));
  add(procs, "invlabel.ukonc", core::procedure([] { ukonc(); }));
  add(procs, "invlabel.zhodf1", core::procedure([] {}));
  add(procs, "invlabel.dokonc_maz",
      core::procedure([](std::span<const Value> args) { return Value::boolean(dokonc_maz(arg_text(args, 0))); }));
  add(procs, "dlzlab", core::procedure([](std::span<const Value> args) {
        return Value::numeric(dlzlab(arg_text(args, 0), arg_logical(args, 1)));
      }));
  add(procs, "maxdlz", core::procedure([](std::span<const Value> args) {
        return Value::numeric(maxdlz(arg_text(args, 0), static_cast<int>(arg_number(args, 1, 15)), arg_logical(args, 2)));
      }));
  add(procs, "maxdlzspc", core::procedure([](std::span<const Value> args) {
        return Value::numeric(maxdlzspc(arg_text(args, 0), static_cast<int>(arg_number(args, 1, 15)),
                                        arg_logical(args, 2), arg_text(args, 3)));
      }));
  ui::set_field_writer(locked_write);
}

}  // namespace zarn::forms
