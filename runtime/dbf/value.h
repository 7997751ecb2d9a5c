// Typed values of table fields, as the engine hands them to callers and takes them back.
#pragma once

#include <cstdint>
#include <string>

namespace runtime::dbf {

enum class FieldType : char {
  kCharacter = 'C',
  kNumeric = 'N',
  kFloat = 'F',
  kDate = 'D',
  kLogical = 'L',
  kDateTime = 'T',
  kMemo = 'M',
  kInteger = 'I',
  kCurrency = 'Y',
  kDouble = 'B',
};

struct Field {
  std::string name;  // upper case as stored, at most 10 characters
  char type = 'C';   // one of FieldType, or another letter read from a foreign table
  int width = 0;
  int decimals = 0;
  uint8_t flags = 0;    // 0x01 system (hidden) field, 0x02 nullable, 0x04 binary (no conversion)
  uint32_t offset = 0;  // position in the record, the deletion flag being byte 0
  bool raw = false;     // not converted for this open of the table (OpenOptions::raw_fields)

  // Stored without code page conversion: marked so in the file, or asked for by the open.
  bool binary() const { return marked_binary() || raw; }
  // The file's own mark (what a memo's block type follows).
  bool marked_binary() const { return (flags & 0x04) != 0; }
  bool system() const { return (flags & 0x01) != 0; }
  // Memo-like: the field holds a block number of the memo file.
  // (B of width 10 is the DBT family's binary memo; of width 8 a double.)
  bool is_memo() const {
    return type == 'M' || type == 'G' || type == 'P' || type == 'W' || (type == 'B' && width == 10);
  }
};

// Days are Julian day numbers (2440588 is 1970-01-01); 0 is the empty date.
int32_t julian_day(int year, int month, int day);
void civil_date(int32_t julian, int& year, int& month, int& day);
bool valid_civil_date(int year, int month, int day);

class Value {
 public:
  enum class Kind { kNull, kText, kNumber, kDate, kDateTime, kLogical };

  Value() = default;
  static Value null() { return Value(); }
  static Value text(std::string s) { Value v(Kind::kText); v.text_ = std::move(s); return v; }
  static Value number(double d) { Value v(Kind::kNumber); v.number_ = d; return v; }
  // Numbers that never pass through a double: a currency amount in units of 1/10000 (what a Y
  // field stores), or a number given by its decimal digits ("-123.45", as a tool reads it).
  // as_number() gives the nearest double of either.
  static Value currency(int64_t units);
  static Value decimal(std::string digits);
  static Value date(int32_t julian) { Value v(Kind::kDate); v.day_ = julian; return v; }
  static Value datetime(int32_t julian, int32_t milliseconds) {
    Value v(Kind::kDateTime);
    v.day_ = julian;
    v.msec_ = milliseconds;
    return v;
  }
  static Value logical(bool b) { Value v(Kind::kLogical); v.logical_ = b; return v; }

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::kNull; }
  const std::string& as_text() const { return text_; }
  double as_number() const { return number_; }
  bool is_currency() const { return exact_ == Exact::kCurrency; }
  int64_t currency_units() const { return units_; }
  // The digits a decimal() number was given by; empty for other numbers.
  const std::string& decimal_digits() const { return exact_ == Exact::kDecimal ? text_ : kNoText; }
  int32_t day() const { return day_; }            // dates and datetimes
  int32_t milliseconds() const { return msec_; }  // datetimes: since midnight
  bool as_logical() const { return logical_; }
  bool empty_date() const { return day_ == 0; }

  bool operator==(const Value&) const = default;

 private:
  enum class Exact : uint8_t { kNo, kCurrency, kDecimal };
  static inline const std::string kNoText;
  explicit Value(Kind k) : kind_(k) {}
  Kind kind_ = Kind::kNull;
  Exact exact_ = Exact::kNo;
  int64_t units_ = 0;
  std::string text_;
  double number_ = 0;
  int32_t day_ = 0;
  int32_t msec_ = 0;
  bool logical_ = false;
};

}  // namespace runtime::dbf
