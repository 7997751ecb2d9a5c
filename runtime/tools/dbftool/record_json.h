// Records and tables as dbftool shows them: JSON with texts in UTF-8.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/dbf/table.h"
#include "runtime/tools/dbftool/json.h"

namespace dbftool {

// Commands that only read open shared (read-only); commands that change open exclusively.
std::unique_ptr<runtime::dbf::Table> open_for_reading(const std::string& path);
std::unique_ptr<runtime::dbf::Table> open_for_writing(const std::string& path);

// One field's value as JSON: texts in UTF-8 with trailing blanks kept, numbers, dates
// "YYYY-MM-DD", datetimes "YYYY-MM-DDTHH:MM:SS" (empty ones ""), logicals true/false/null.
std::string field_json(const runtime::dbf::Table& table, int index);
// {"_recno": n, "_deleted": b, FIELD: value, ...} of the current record.
std::string record_json(const runtime::dbf::Table& table);

// The values of a record written as record_json (fields missing: blank; "_recno" ignored).
struct RecordInput {
  std::vector<runtime::dbf::Value> values;
  bool deleted = false;
};
// A text that does not fit its field (too wide, or characters the code page lacks) is an
// error naming the field, unless truncate: then it is cut and such characters become '?'.
RecordInput record_from_json(const Json& object, const runtime::dbf::Table& table, bool truncate = false);

}  // namespace dbftool
