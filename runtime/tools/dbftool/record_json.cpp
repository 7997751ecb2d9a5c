#include "runtime/tools/dbftool/record_json.h"

#include <cstdio>

#include "runtime/dbf/codepage.h"
#include "runtime/dbf/decimal.h"
#include "runtime/error/runtime_error.h"

namespace dbftool {

using runtime::RuntimeError;
using runtime::dbf::Field;
using runtime::dbf::Table;
using runtime::dbf::Value;
namespace error = runtime::error;

std::unique_ptr<Table> open_for_reading(const std::string& path) {
  return Table::open(path, runtime::dbf::OpenOptions{false, true});
}

std::unique_ptr<Table> open_for_writing(const std::string& path) {
  return Table::open(path, runtime::dbf::OpenOptions{true, false});
}

namespace {

std::string date_text(int32_t day) {
  int y, m, d;
  runtime::dbf::civil_date(day, y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

// Texts leave the engine in 1250 (or raw for binary fields); dbftool speaks UTF-8.
std::string text_utf8(const Table& table, const Field& f, const std::string& text) {
  int cp = f.binary() ? table.code_page() : runtime::dbf::kShellCodePage;
  return runtime::dbf::to_utf8(text, cp);
}

bool parse_date(const std::string& s, int32_t& day, int32_t& ms, bool with_time) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
  char tail = 0;
  if (s.empty()) {
    day = 0;
    ms = 0;
    return true;
  }
  int n = std::sscanf(s.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &tail, &h, &mi, &se);
  if (n == 3) {
    h = mi = se = 0;
  } else if (!(n == 7 && (tail == 'T' || tail == ' ') && with_time)) {
    return false;
  }
  if (!runtime::dbf::valid_civil_date(y, mo, d) || h > 23 || mi > 59 || se > 59 || h < 0 || mi < 0 || se < 0)
    return false;
  day = runtime::dbf::julian_day(y, mo, d);
  ms = ((h * 60 + mi) * 60 + se) * 1000;
  return true;
}

// A text for field f as the engine takes it (1250, or the table's code page for binary
// fields). Unless truncate, a text that would lose characters is refused naming the field:
// one wider than a character field, or with characters the table's code page lacks.
std::string stored_text(const Table& table, const Field& f, const std::string& utf8, bool truncate) {
  namespace dbf = runtime::dbf;
  const int table_cp = table.code_page();
  bool lost = false;
  std::string text = dbf::from_utf8(utf8, f.binary() ? table_cp : dbf::kShellCodePage, &lost);
  if (!lost && !f.binary() && dbf::code_page_convertible(table_cp))
    lost = dbf::to_shell(dbf::from_shell(text, table_cp), table_cp) != text;
  if (truncate) return text;
  if (lost)
    throw RuntimeError(error::kInvalidArgument, "field " + f.name + ": \"" + utf8 +
                                                    "\" has characters that code page " +
                                                    std::to_string(table_cp ? table_cp : 1250) + " lacks");
  if (f.type == 'C' && text.size() > static_cast<size_t>(f.width))
    throw RuntimeError(error::kStringTooLong, "field " + f.name + " (" + std::to_string(f.width) +
                                                  " characters): \"" + utf8 + "\" has " +
                                                  std::to_string(text.size()));
  return text;
}

}  // namespace

std::string field_json(const Table& table, int index) {
  const Field& f = table.field(index);
  Value v = table.value(index);
  switch (f.type) {
    case 'N': case 'F':
      // The field's own digits, so that no value changes on its way through a double.
      if (table.is_blank(index)) return "null";
      if (auto d = runtime::dbf::parse_decimal(table.bytes(index))) return runtime::dbf::decimal_json(*d);
      return json_number(v.as_number());
    case 'Y':
      return runtime::dbf::units_text(v.currency_units(), 4);
    case 'I':
      return json_number(v.as_number());
    case 'B':
      return json_double(v.as_number());
    case 'D':
      return json_quote(v.day() == 0 ? std::string() : date_text(v.day()));
    case 'T': {
      if (v.day() == 0) return json_quote("");
      int s = v.milliseconds() / 1000;
      char buf[16];
      std::snprintf(buf, sizeof buf, "T%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
      return json_quote(date_text(v.day()).append(buf));
    }
    case 'L':
      return v.is_null() ? "null" : (v.as_logical() ? "true" : "false");
    default:
      return json_quote(text_utf8(table, f, v.as_text()));
  }
}

std::string record_json(const Table& table) {
  std::string out = "{\"_recno\": " + std::to_string(table.recno()) +
                    ", \"_deleted\": " + (table.deleted() ? "true" : "false");
  for (int i = 0; i < table.field_count(); ++i) {
    const Field& f = table.field(i);
    if (f.system()) continue;
    out += ", " + json_quote(f.name) + ": " + field_json(table, i);
  }
  out += "}";
  return out;
}

RecordInput record_from_json(const Json& object, const Table& table, bool truncate) {
  if (object.kind != Json::Kind::kObject)
    throw RuntimeError(error::kInvalidArgument, "a record must be a JSON object");
  RecordInput input;
  input.values.assign(table.field_count(), Value::null());
  for (const auto& [name, v] : object.members) {
    if (name == "_recno") continue;
    if (name == "_deleted") {
      if (v.kind != Json::Kind::kBool)
        throw RuntimeError(error::kInvalidArgument, "_deleted must be true or false");
      input.deleted = v.boolean;
      continue;
    }
    int index = table.field_index(name);
    if (index < 0) throw RuntimeError(error::kVariableNotFound, {}, name);
    const Field& f = table.field(index);
    if (v.kind == Json::Kind::kNull) continue;
    auto wrong = [&]() {
      throw RuntimeError(error::kInvalidArgument, "value of " + f.name + " has the wrong JSON type");
    };
    switch (f.type) {
      case 'N': case 'F': case 'I': case 'Y':
        if (v.kind != Json::Kind::kNumber) wrong();
        input.values[index] = Value::decimal(v.text);  // as written, never through a double
        break;
      case 'B':
        if (v.kind != Json::Kind::kNumber) wrong();
        input.values[index] = Value::number(v.number);
        break;
      case 'D':
      case 'T': {
        if (v.kind != Json::Kind::kString) wrong();
        int32_t day = 0, ms = 0;
        if (!parse_date(v.text, day, ms, f.type == 'T'))
          throw RuntimeError(error::kInvalidArgument, "date of " + f.name + ": \"" + v.text + "\"");
        input.values[index] = f.type == 'T' ? Value::datetime(day, ms) : Value::date(day);
        break;
      }
      case 'L':
        if (v.kind != Json::Kind::kBool) wrong();
        input.values[index] = Value::logical(v.boolean);
        break;
      default: {
        if (v.kind != Json::Kind::kString) wrong();
        std::string text = stored_text(table, f, v.text, truncate);
        input.values[index] = Value::text(std::move(text));
      }
    }
  }
  return input;
}

}  // namespace dbftool
