#include "runtime/expr/table_source.h"

#include "runtime/dbf/codepage.h"

namespace zarn::expr {

namespace dbf = runtime::dbf;

Type type_of_field(char letter) {
  switch (letter) {
    case 'N': case 'F': case 'I': case 'Y': case 'B': return Type::Numeric;
    case 'D': return Type::Date;
    case 'T': return Type::DateTime;
    case 'L': return Type::Logical;
    default: return Type::Character;
  }
}

TableSource::TableSource(dbf::Table& table)
    : table_(table),
      direct_text_(table.code_page() == dbf::kShellCodePage || !dbf::code_page_convertible(table.code_page())) {
  for (const dbf::Field& f : table.fields()) {
    types_.push_back(f.type == 'C' && f.binary() ? 'b' : f.type);
    decimals_.push_back(static_cast<int8_t>(f.type == 'I' ? 0 : f.type == 'Y' ? 4 : f.type == 'B' ? -1 : f.decimals));
  }
}

int TableSource::field_slot(std::string_view upper_name) const { return table_.field_index(upper_name); }

namespace {

bool all_digits(std::string_view b) {
  for (char c : b)
    if (c < '0' || c > '9') return false;
  return true;
}

int digits(std::string_view b, size_t at, size_t n) {
  int v = 0;
  for (size_t i = at; i < at + n; ++i) v = v * 10 + (b[i] - '0');
  return v;
}

}  // namespace

void TableSource::read_field(int slot, Value& out) const {
  const char type = types_[static_cast<size_t>(slot)];
  switch (type) {
    case 'b': return out.set_text(table_.bytes(slot));
    case 'C':
      if (direct_text_) return out.set_text(table_.bytes(slot));
      break;
    case 'Y': return out.set_currency(table_.currency(slot));
    case 'N': case 'F': case 'I': case 'B':
      return out.set_number(table_.number(slot), decimals_[static_cast<size_t>(slot)]);
    case 'D': {
      std::string_view b = table_.bytes(slot);
      // YYYYMMDD; blanks or anything else that is not a date read as the empty date.
      if (b.size() == 8 && all_digits(b)) {
        int y = digits(b, 0, 4), m = digits(b, 4, 2), d = digits(b, 6, 2);
        if (valid_civil(y, m, d)) return out.set_date(julian_day(y, m, d));
      }
      return out.set_date(0);
    }
    case 'L':
      switch (table_.bytes(slot)[0]) {
        case 'T': case 't': case 'Y': case 'y': return out.set_logical(true);
        case 'F': case 'f': case 'N': case 'n': return out.set_logical(false);
        default: return out.set_null(Type::Logical);  // "?": not entered
      }
    default:
      break;
  }
  dbf::Value v = table_.value(slot);
  switch (v.kind()) {
    case dbf::Value::Kind::kText: return out.set_text(v.as_text());
    case dbf::Value::Kind::kNumber:
      return v.is_currency() ? out.set_currency(v.currency_units()) : out.set_number(v.as_number());
    case dbf::Value::Kind::kDate: return out.set_date(v.day());
    case dbf::Value::Kind::kDateTime:
      return out.set_datetime(v.day() == 0 ? 0 : int64_t{v.day()} * kMsPerDay + v.milliseconds());
    case dbf::Value::Kind::kLogical: return out.set_logical(v.as_logical());
    case dbf::Value::Kind::kNull: return out.set_null(type_of_field(type));
  }
}

bool TableSource::deleted() const { return !table_.eof() && table_.deleted(); }
int64_t TableSource::recno() const { return table_.recno(); }
int64_t TableSource::reccount() const { return table_.record_count(); }

}  // namespace zarn::expr
