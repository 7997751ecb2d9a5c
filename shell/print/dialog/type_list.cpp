#include "shell/print/dialog/type_list.h"

#include <cmath>

#include "runtime/dbf/table.h"
#include "runtime/workarea/work_areas.h"
#include "shell/core/clock.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/tables/opener.h"
#include "shell/tables/tesklock.h"
#include "shell/tables/user_table.h"
#include "shell/util/text.h"

namespace zarn::print {

namespace dbf = runtime::dbf;

namespace {

runtime::workarea::WorkArea* area_of(const std::string& alias) {
  return core::work_areas().find(alias);
}

// Positions the table on the record for a read, putting the area's own position back after.
template <class F>
auto at_record(const std::string& alias, uint32_t recno, F&& read) {
  runtime::workarea::WorkArea* a = area_of(alias);
  dbf::Table& t = a->table();
  const uint32_t was = t.recno();
  t.go_to(recno);
  auto result = read(t);
  if (was != recno && was >= 1 && was <= t.record_count()) t.go_to(was);
  return result;
}

}  // namespace

bool open_module_table(const std::string& name, const std::string& alias, bool create) {
  Variables& vars = publics().vars;
  vars.set("exist_f", Value::boolean(create));
  tables::open_through_module(name);
  vars.set("exist_f", Value::boolean(true));
  return core::work_areas().used(alias);
}

dbf::Value SettingsRecord::value(const char* field) const {
  if (!valid() || !area_of(alias_)) return dbf::Value::null();
  return at_record(alias_, recno_, [&](dbf::Table& t) {
    const int i = t.field_index(field);
    return i < 0 ? dbf::Value::null() : t.value(i);
  });
}

std::string SettingsRecord::text(const char* field) const {
  dbf::Value v = value(field);
  return v.is_null() ? std::string() : trim(v.as_text());
}
bool SettingsRecord::logical(const char* field) const {
  dbf::Value v = value(field);
  return !v.is_null() && v.as_logical();
}
double SettingsRecord::number(const char* field) const {
  dbf::Value v = value(field);
  return v.is_null() ? 0 : v.as_number();
}

bool SettingsRecord::write(const std::vector<std::pair<const char*, dbf::Value>>& fields) const {
  if (!valid() || !area_of(alias_)) return false;
  if (!tables::tesklock(false, alias_, recno_)) return false;
  dbf::Table& t = area_of(alias_)->table();
  at_record(alias_, recno_, [&](dbf::Table& table) {
    std::vector<std::pair<int, dbf::Value>> values;
    for (const auto& [name, v] : fields)
      if (int i = table.field_index(name); i >= 0) values.emplace_back(i, v);
    if (int i = table.field_index("kodik"); i >= 0)
      values.emplace_back(i, dbf::Value::text(tables::audit_user()));
    if (int i = table.field_index("datik"); i >= 0)
      values.emplace_back(i, dbf::Value::date(static_cast<int32_t>(core::today())));
    if (int i = table.field_index("casik"); i >= 0)
      values.emplace_back(i, dbf::Value::text(tables::audit_time()));
    table.replace(values);
    return 0;
  });
  if (!t.exclusive()) t.unlock_record(recno_);
  return true;
}

namespace {

// The first record of the alias whose field `field` satisfies `match`.
template <class Match>
SettingsRecord find_record(const std::string& alias, const char* field, Match&& match) {
  runtime::workarea::WorkArea* a = area_of(alias);
  if (!a) return {};
  dbf::Table& t = a->table();
  const int index = t.field_index(field);
  if (index < 0) return {};
  const uint32_t was = t.recno();
  SettingsRecord found;
  for (uint32_t r = 1; r <= t.record_count() && !found.valid(); ++r) {
    t.go_to(r);
    if (match(t.value(index))) found = SettingsRecord(a->alias(), r);
  }
  if (was >= 1 && was <= t.record_count()) t.go_to(was);
  return found;
}

}  // namespace

SettingsRecord find_type(const std::string& alias, int type) {
  return find_record(alias, "tlac",
                     [type](const dbf::Value& v) { return std::lround(v.as_number()) == type; });
}

SettingsRecord find_subort(const std::string& alias, const std::string& subort) {
  return find_record(alias, "subort",
                     [&](const dbf::Value& v) { return lower(trim(v.as_text())) == subort; });
}

}  // namespace zarn::print
