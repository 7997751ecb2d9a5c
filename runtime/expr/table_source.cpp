#include "runtime/expr/table_source.h"

#include <cmath>

#include "runtime/dbf/codepage.h"
#include "runtime/expr/program.h"

namespace zarn::expr {

namespace dbf = runtime::dbf;

Type type_of_field(char letter) {
  switch (letter) {
    case 'N': case 'F': case 'I': case 'Y': case 'B': return Type::kNumeric;
    case 'D': return Type::kDate;
    case 'T': return Type::kDateTime;
    case 'L': return Type::kLogical;
    default: return Type::kCharacter;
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

// A date field's YYYYMMDD as a day; blanks or anything else that is not a date read as the
// empty date (0).
int64_t stored_day(std::string_view b) {
  if (b.size() == 8 && all_digits(b)) {
    int y = digits(b, 0, 4), m = digits(b, 4, 2), d = digits(b, 6, 2);
    if (valid_civil(y, m, d)) return julian_day(y, m, d);
  }
  return 0;
}

// A logical field's byte: 1 true, 0 false, -1 not entered ("?" or anything else).
int stored_logical(char c) {
  switch (c) {
    case 'T': case 't': case 'Y': case 'y': return 1;
    case 'F': case 'f': case 'N': case 'n': return 0;
    default: return -1;
  }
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
    case 'D': return out.set_date(stored_day(table_.bytes(slot)));
    case 'L': {
      const int logical = stored_logical(table_.bytes(slot)[0]);
      return logical < 0 ? out.set_null(Type::kLogical) : out.set_logical(logical != 0);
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

// ---- comparisons with a constant on the stored bytes ----
//
// Each gives what read_field above and the evaluator's comparison of the two values give: the
// same decoding of the bytes, the same rules of comparison, in the order the text has them.

namespace {

FieldTest::Outcome outcome(bool b) { return b ? FieldTest::kTrue : FieldTest::kFalse; }

bool holds(Relation r, int c) {
  switch (r) {
    case Relation::kEqual: case Relation::kExactEqual: return c == 0;
    case Relation::kNotEqual: return c != 0;
    case Relation::kLess: return c < 0;
    case Relation::kLessEqual: return c <= 0;
    case Relation::kGreater: return c > 0;
    case Relation::kGreaterEqual: return c >= 0;
  }
  return false;
}

template <typename T>
int order(T x, T y) { return x < y ? -1 : (y < x ? 1 : 0); }

class FieldTestBase : public FieldTest {
 protected:
  FieldTestBase(const dbf::Table& table, int slot, Relation relation, bool constant_first)
      : table_(table), slot_(slot), relation_(relation), constant_first_(constant_first),
        offset_(table.field(slot).offset), width_(static_cast<size_t>(table.field(slot).width)) {}
  // The field's bytes in the current record.
  std::string_view bytes() const { return std::string_view(table_.record_bytes().data() + offset_, width_); }
  const dbf::Table& table_;
  const int slot_;
  const Relation relation_;
  const bool constant_first_;
  const uint32_t offset_;
  const size_t width_;
};

class TextTest final : public FieldTestBase {
 public:
  TextTest(const dbf::Table& table, int slot, Relation relation, std::string constant, bool constant_first)
      : FieldTestBase(table, slot, relation, constant_first), constant_(std::move(constant)) {}
  Outcome test(bool exact) const override {
    const std::string_view field = bytes();
    if (relation_ == Relation::kExactEqual) return outcome(field == constant_);
    return outcome(holds(relation_, constant_first_ ? compare_text(constant_, field, exact)
                                                    : compare_text(field, constant_, exact)));
  }

 private:
  const std::string constant_;
};

bool compare_doubles(Relation r, double x, double y) {
  switch (r) {
    case Relation::kEqual: case Relation::kExactEqual: return x == y;
    case Relation::kNotEqual: return x != y;
    case Relation::kLess: return x < y;
    case Relation::kLessEqual: return x <= y;
    case Relation::kGreater: return x > y;
    case Relation::kGreaterEqual: return x >= y;
  }
  return false;
}

// `constant r field` as `field r' constant`: exact for doubles, whose order has no ties to break.
Relation flipped(Relation r) {
  switch (r) {
    case Relation::kLess: return Relation::kGreater;
    case Relation::kLessEqual: return Relation::kGreaterEqual;
    case Relation::kGreater: return Relation::kLess;
    case Relation::kGreaterEqual: return Relation::kLessEqual;
    default: return r;
  }
}

// Doubles compared by their operators, as the evaluator does (a NaN of a B field included).
class NumberTest final : public FieldTestBase {
 public:
  NumberTest(const dbf::Table& table, int slot, Relation relation, double constant)
      : FieldTestBase(table, slot, relation, false), constant_(constant) {}
  Outcome test(bool) const override { return outcome(compare_doubles(relation_, table_.number(slot_), constant_)); }

 private:
  const double constant_;
};

// An N or F field's text as our writer and most others leave it (blanks, a minus, digits, the
// point before the field's decimals) read as a whole number of its smallest units, and that
// number compared with the bounds between which the value read as a double equals the
// constant: the same outcome as the double, without dividing. Any other text is read as a
// double. Only for fields of at most 15 digits, whose units are exact in a double.
class NumberTextTest final : public FieldTestBase {
 public:
  static constexpr int kMaxDigits = 15;

  NumberTextTest(const dbf::Table& table, int slot, Relation relation, double constant)
      : FieldTestBase(table, slot, relation, false),
        constant_(constant),
        point_(table.field(slot).decimals > 0 ? width_ - static_cast<size_t>(table.field(slot).decimals) - 1 : width_),
        scale_(table.field(slot).decimals) {
    const int64_t most = kPowers[kMaxDigits] - 1;
    low_ = first_unit(-most, most + 1, [&](double v) { return v >= constant_; });
    high_ = first_unit(-most, most + 1, [&](double v) { return v > constant_; });
  }
  static bool fits(const dbf::Field& f) {
    return f.width - (f.decimals > 0 ? 1 : 0) <= kMaxDigits && f.decimals >= 0 && f.decimals < f.width;
  }

  Outcome test(bool) const override {
    const char* b = bytes().data();
    int64_t units = 0;
    if (!units_of(b, units)) return outcome(compare_doubles(relation_, dbf::parse_number(std::string_view(b, width_)), constant_));
    switch (relation_) {
      case Relation::kEqual: case Relation::kExactEqual: return outcome(units >= low_ && units < high_);
      case Relation::kNotEqual: return outcome(units < low_ || units >= high_);
      case Relation::kLess: return outcome(units < low_);
      case Relation::kLessEqual: return outcome(units < high_);
      case Relation::kGreater: return outcome(units >= high_);
      case Relation::kGreaterEqual: return outcome(units >= low_);
    }
    return kFalse;
  }

 private:
  static constexpr int64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                        1000000000, 10000000000, 100000000000, 1000000000000,
                                        10000000000000, 100000000000000, 1000000000000000};

  // What the table reads for units with this field's decimals (its simple path).
  double value_of(int64_t units) const {
    static constexpr double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    double v = static_cast<double>(units < 0 ? -units : units) / kPow10[scale_];
    return units < 0 ? -v : v;
  }
  // The least units in [from, to) whose value passes (values grow with the units), else to.
  template <typename Pass>
  int64_t first_unit(int64_t from, int64_t to, Pass pass) const {
    while (from < to) {
      int64_t mid = from + (to - from) / 2;
      if (pass(value_of(mid))) to = mid;
      else from = mid + 1;
    }
    return from;
  }
  bool units_of(const char* b, int64_t& units) const {
    size_t i = 0;
    while (i < point_ && b[i] == ' ') ++i;
    const bool negative = i < point_ && b[i] == '-';
    if (negative) ++i;
    if (i == point_) return false;  // no digit before the point
    int64_t u = 0;
    for (; i < point_; ++i) {
      const unsigned d = static_cast<unsigned char>(b[i]) - '0';
      if (d > 9) return false;
      u = u * 10 + d;
    }
    if (point_ < width_) {
      if (b[point_] != '.') return false;
      for (i = point_ + 1; i < width_; ++i) {
        const unsigned d = static_cast<unsigned char>(b[i]) - '0';
        if (d > 9) return false;
        u = u * 10 + d;
      }
    }
    units = negative ? -u : u;
    return true;
  }

  const double constant_;
  const size_t point_;
  const int scale_;
  int64_t low_ = 0, high_ = 0;  // units from low_ on read as >= the constant, from high_ on as >
};

class DateTest final : public FieldTestBase {
 public:
  DateTest(const dbf::Table& table, int slot, Relation relation, int64_t day, bool constant_first)
      : FieldTestBase(table, slot, relation, constant_first), day_(day) {}
  Outcome test(bool) const override {
    const int64_t field = stored_day(bytes());
    return outcome(holds(relation_, constant_first_ ? order(day_, field) : order(field, day_)));
  }

 private:
  const int64_t day_;
};

class LogicalTest final : public FieldTestBase {
 public:
  LogicalTest(const dbf::Table& table, int slot, Relation relation, bool constant, bool constant_first)
      : FieldTestBase(table, slot, relation, constant_first), constant_(constant) {}
  Outcome test(bool) const override {
    const int field = stored_logical(bytes()[0]);
    if (field < 0) return kNull;
    const bool value = field != 0;
    return outcome(holds(relation_, constant_first_ ? order(constant_, value) : order(value, constant_)));
  }

 private:
  const bool constant_;
};

}  // namespace

std::unique_ptr<FieldTest> TableSource::field_test(int slot, Relation relation, const Value& constant,
                                                   bool constant_first) const {
  if (constant.null || slot < 0 || static_cast<size_t>(slot) >= types_.size()) return nullptr;
  const char type = types_[static_cast<size_t>(slot)];
  switch (type) {
    case 'C':
      if (!direct_text_) return nullptr;
      [[fallthrough]];
    case 'b':
      if (constant.type != Type::kCharacter) return nullptr;
      return std::make_unique<TextTest>(table_, slot, relation, constant.text, constant_first);
    case 'N': case 'F': case 'I': case 'B': {
      if (constant.type != Type::kNumeric || constant.currency || !std::isfinite(constant.number)) return nullptr;
      const Relation r = constant_first ? flipped(relation) : relation;
      if (type != 'I' && type != 'B' && NumberTextTest::fits(table_.field(slot)))
        return std::make_unique<NumberTextTest>(table_, slot, r, constant.number);
      return std::make_unique<NumberTest>(table_, slot, r, constant.number);
    }
    case 'D':
      if (constant.type != Type::kDate) return nullptr;
      return std::make_unique<DateTest>(table_, slot, relation, constant.stamp, constant_first);
    case 'L':
      if (constant.type != Type::kLogical) return nullptr;
      return std::make_unique<LogicalTest>(table_, slot, relation, constant.logical, constant_first);
    default:
      return nullptr;
  }
}

bool TableSource::deleted() const { return !table_.eof() && table_.deleted(); }
int64_t TableSource::recno() const { return table_.recno(); }
int64_t TableSource::reccount() const { return table_.record_count(); }

}  // namespace zarn::expr
