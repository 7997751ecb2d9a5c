// Records copied between tables by field name (a structure upgrade copies the old table into
// the new one), and a table's fields as the structure that creates it again.

#include <cstring>

#include "runtime/dbf/codepage.h"
#include "runtime/dbf/decimal.h"
#include "runtime/dbf/table.h"
#include "runtime/dbf/table_layout.h"
#include "runtime/error/runtime_error.h"

namespace runtime::dbf {

using namespace layout;

namespace {

bool text_like(const Field& f) { return f.type == 'C' || f.is_memo(); }

}  // namespace

std::vector<FieldSpec> Table::structure() const {
  std::vector<FieldSpec> specs;
  for (const Field& f : fields_) {
    if (f.system()) continue;
    FieldSpec field_spec;
    field_spec.name = f.name;
    field_spec.type = f.type;
    field_spec.width = fixed_width(f.type) != 0 ? 0 : f.width;
    field_spec.decimals = f.type == 'Y' ? 0 : f.decimals;
    field_spec.binary = f.marked_binary();
    specs.push_back(std::move(field_spec));
  }
  return specs;
}

uint32_t Table::append_from(Table& source) {
  std::vector<std::pair<int, int>> pairs;  // (source field, field here)
  for (int i = 0; i < source.field_count(); ++i) {
    int here = field_index(source.field(i).name);
    if (here >= 0 && !source.field(i).system() && !fields_[here].system()) pairs.emplace_back(i, here);
  }
  if (&source == this) throw RuntimeError(error::kInvalidArgument, path_ + ": records copied onto themselves");
  // The records there when the copy starts (the source may be this file under another handle).
  const uint32_t count = source.record_count();
  uint32_t copied = 0;
  for (source.go_top(); !source.eof() && source.recno() <= count; source.skip()) {
    append_filled([&](char* record) {
      record[0] = source.deleted() ? '*' : ' ';
      for (auto [from, to] : pairs)
        if (!source.is_blank(from)) copy_field(source, from, fields_[to], record);
    });
    ++copied;
  }
  return copied;
}

void Table::copy_field(Table& source, int from, const Field& to, char* record) {
  const Field& f = source.field(from);
  if (text_like(f) && text_like(to)) {
    std::string bytes = source.raw(from);
    if (!f.binary() && !to.binary() && source.code_page() != code_page_)
      bytes = from_shell(to_shell(bytes, source.code_page()), code_page_);
    if (to.is_memo()) {
      set_memo_block(to, record, store_memo(to, nullptr, std::move(bytes), MemoData::kStored));
    } else {
      size_t n = std::min<size_t>(bytes.size(), to.width);
      std::memcpy(record + to.offset, bytes.data(), n);
      std::memset(record + to.offset + n, ' ', to.width - n);
    }
    return;
  }
  std::string_view stored = source.bytes(from);
  if (f.type == to.type && f.width == to.width && f.decimals == to.decimals) {
    std::memcpy(record + to.offset, stored.data(), stored.size());
    return;
  }
  // Numbers by their digits, so that widening a field never rounds a value through a double.
  std::optional<Decimal> digits = f.type == 'N' || f.type == 'F' ? parse_decimal(stored) : std::nullopt;
  encode(to, digits ? Value::decimal(std::string(stored)) : source.value(from), record);
}

}  // namespace runtime::dbf
