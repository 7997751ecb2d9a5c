#include "runtime/index/table_source.h"

#include "runtime/dbf/codepage.h"

namespace runtime::index {

using zarn::expr::Type;

int TableSource::field_slot(std::string_view upper_name) const {
  return table_.field_index(upper_name);
}

namespace {

Type type_of_field(char letter) {
  switch (letter) {
    case 'N': case 'F': case 'I': case 'Y': case 'B': return Type::Numeric;
    case 'D': return Type::Date;
    case 'T': return Type::DateTime;
    case 'L': return Type::Logical;
    default: return Type::Character;
  }
}

}  // namespace

void TableSource::read_field(int slot, zarn::expr::Value& out) const {
  const dbf::Field& f = table_.field(slot);
  if (table_.eof()) {
    // At the end of the file every field reads as the blank value of its type.
    switch (type_of_field(f.type)) {
      case Type::Numeric: out.set_number(0); break;
      case Type::Date: out.set_date(0); break;
      case Type::DateTime: out.set_datetime(0); break;
      case Type::Logical: out.set_logical(false); break;
      default: out.set_text(f.is_memo() ? std::string() : std::string(size_t(f.width), ' '));
    }
    return;
  }
  if (f.type == 'C') {
    // Straight from the record buffer: scans of a million keys read nothing else.
    std::string_view b = table_.bytes(slot);
    out.set_text(b);
    if (!f.binary()) dbf::to_shell_in_place(out.text.data(), out.text.size(), table_.code_page());
    return;
  }
  dbf::Value v = table_.value(slot);
  switch (v.kind()) {
    case dbf::Value::Kind::kText: out.set_text(v.as_text()); break;
    case dbf::Value::Kind::kNumber: out.set_number(v.as_number()); break;
    case dbf::Value::Kind::kDate: out.set_date(v.day()); break;
    case dbf::Value::Kind::kDateTime:
      out.set_datetime(int64_t(v.day()) * zarn::expr::kMsPerDay + v.milliseconds());
      break;
    case dbf::Value::Kind::kLogical: out.set_logical(v.as_logical()); break;
    case dbf::Value::Kind::kNull: out.set_null(type_of_field(f.type)); break;
  }
}

bool TableSource::deleted() const { return !table_.eof() && table_.deleted(); }

}  // namespace runtime::index
