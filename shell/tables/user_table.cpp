#include "shell/tables/user_table.h"

#include <cstdio>
#include <vector>

#include "shell/core/clock.h"
#include "shell/core/session.h"
#include "shell/tables/opener_state.h"
#include "shell/util/scramble.h"
#include "shell/util/text.h"

namespace zarn::tables {

namespace {

constexpr int kRights = 42;

using runtime::dbf::Value;

struct Row {
  runtime::dbf::Table& t;
  std::vector<Value> values;
  // Logical fields start false: a blank one is null, which no filter of the index passes.
  explicit Row(runtime::dbf::Table& table) : t(table), values(static_cast<size_t>(table.field_count())) {
    for (int i = 0; i < table.field_count(); ++i)
      if (table.field(i).type == 'L') values[static_cast<size_t>(i)] = Value::logical(false);
  }
  void set(std::string_view name, Value v) {
    if (const int i = t.field_index(name); i >= 0) values[static_cast<size_t>(i)] = std::move(v);
  }
  // A scrambled field: the text padded to the field's width, then scrambled into the table's
  // code page (the field is read and written as bytes).
  void scrambled(std::string_view name, std::string_view text, int field_number) {
    const int i = t.field_index(name);
    if (i < 0) return;
    const size_t width = static_cast<size_t>(t.field(i).width);
    const int cp = t.code_page() ? t.code_page() : 1250;
    values[static_cast<size_t>(i)] = Value::text(zahes(pad(text, width), field_number, cp, scramble_shifts()));
  }
  void audit() {
    set("kodik", Value::text(audit_user()));
    set("datik", Value::date(static_cast<int32_t>(core::today())));
    set("casik", Value::text(audit_time()));
  }
};

}  // namespace

std::string audit_user() {
  const zarn::Value& v = publics().zarn(6);
  return v.type == expr::Type::kCharacter ? v.text : std::string();
}

std::string audit_time() {
  const int64_t secs = (core::now_ms() % 86400000) / 1000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(secs / 3600), int(secs / 60 % 60), int(secs % 60));
  return text;
}

void add_first_records(runtime::dbf::Table& users) {
  const Value today = Value::date(static_cast<int32_t>(core::today()));
  Row user(users);
  user.scrambled("meno", t1250("S Y S T É M   Z A R N U C"), 1);
  user.scrambled("kod", "zarnuc", 2);
  user.scrambled("heslo", "", 3);
  user.scrambled("firma", "FIRMA", 4);
  user.scrambled("work", "WORK", 5);
  user.set("privilegia", Value::text(std::string(kRights, 'A')));
  user.set("zoznam", Value::logical(false));
  user.set("datumzarad", today);
  user.audit();
  users.append(user.values);

  Row entry(users);
  entry.scrambled("meno", "", 1);
  entry.scrambled("firma", "FIRMA", 6);
  entry.scrambled("work", "WORK", 7);
  entry.set("zoznam", Value::logical(true));
  entry.set("datumzarad", today);
  entry.audit();
  users.append(entry.values);
}

void append_user(runtime::dbf::Table& users, const NewUser& u) {
  Row user(users);
  user.scrambled("meno", u.meno, 1);
  user.scrambled("kod", u.kod, 2);
  user.scrambled("heslo", "", 3);
  user.scrambled("firma", u.firma, 4);
  user.scrambled("work", u.work, 5);
  user.set("privilegia", Value::text(std::string(kRights, 'A')));
  user.set("zoznam", Value::logical(false));
  user.set("datumzarad", Value::date(static_cast<int32_t>(core::today())));
  user.audit();
  user.set("kodik", Value::text(u.kod));
  if (u.module_rights) {
    // The module rights columns: every character column of 90 beside the base fields.
    for (int i = 0; i < users.field_count(); ++i)
      if (users.field(i).type == 'C' && users.field(i).width == 90)
        user.values[static_cast<size_t>(i)] = Value::text(std::string(90, u.module_rights));
  }
  users.append(user.values);
}

}  // namespace zarn::tables
