// Field storage in the record (see table_format.cpp for the file):
// C text blank padded; N F right-aligned ASCII; D "YYYYMMDD" (blanks: empty);
// L T F Y N (? or blank: unknown); T Julian day (4) + milliseconds since midnight (4); I int32;
// Y int64 in units of 1/10000; B IEEE double; M block number in the memo file (4 bytes binary,
// 10 ASCII digits in tables of type 0xF5). Binary fields are blank as zeros.

#include <bit>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/dbf/codepage.h"
#include "runtime/dbf/decimal.h"
#include "runtime/dbf/memo.h"
#include "runtime/dbf/table.h"
#include "runtime/dbf/table_layout.h"
#include "runtime/error/runtime_error.h"

namespace runtime::dbf {

using namespace layout;

// N and F fields hold ASCII numbers right-aligned in blanks: the common "  -123.45" is read
// digit by digit; anything else (exponents, commas, "****" of an overflowed field) by strtod.
double parse_number(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n && (s[i] == ' ' || s[i] == '\0')) ++i;
  while (n > i && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  if (i == n) return 0;
  bool negative = false;
  size_t j = i;
  if (s[j] == '-' || s[j] == '+') negative = s[j++] == '-';
  uint64_t mantissa = 0;
  int digits = 0, scale = 0;
  bool point = false, simple = j < n;
  for (; j < n && simple; ++j) {
    char c = s[j];
    if (c >= '0' && c <= '9') {
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      ++digits;
      if (point) ++scale;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      simple = false;
    }
  }
  if (simple && digits > 0 && digits <= 18) {
    static constexpr double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                        1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    double v = static_cast<double>(mantissa) / kPow10[scale];
    return negative ? -v : v;
  }
  char buffer[64];
  size_t length = std::min<size_t>(n - i, sizeof buffer - 1);
  std::memcpy(buffer, s.data() + i, length);
  buffer[length] = '\0';
  for (size_t k = 0; k < length; ++k)
    if (buffer[k] == ',') buffer[k] = '.';
  char* end = nullptr;
  double d = std::strtod(buffer, &end);
  if (end == buffer || !std::isfinite(d)) return 0;
  return d;
}

namespace {

// "00" to "99": digits are written two at a time.
constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// The two digits of n (0..99) at out.
void put_two_digits(char* out, unsigned n) {
  out[0] = kDigitPairs[2 * n];
  out[1] = kDigitPairs[2 * n + 1];
}

// The digits of units right-aligned to end, exactly `digits` of them (leading zeros).
void put_digits_before(char* end, uint64_t units, int digits) {
  for (; digits >= 2 && units > UINT32_MAX; digits -= 2) {
    end -= 2;
    put_two_digits(end, static_cast<unsigned>(units % 100));
    units /= 100;
  }
  auto small = static_cast<uint32_t>(units);  // the rest in 32 bits, the cheaper division
  for (; digits >= 2; digits -= 2) {
    end -= 2;
    put_two_digits(end, small % 100);
    small /= 100;
  }
  if (digits == 1) end[-1] = static_cast<char>('0' + small);
}

// How many digits n has (1 for 0).
int digit_count(uint64_t n) {
  int count = 1;
  for (; n >= 10000; n /= 10000) count += 4;
  if (n >= 100) {
    n /= 100;
    count += 2;
  }
  return n >= 10 ? count + 1 : count;
}

constexpr double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                             1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// Writes value right-aligned with decimals into width bytes; false when it does not fit.
// Rounds half away from zero, as the xBase family does. pad: blanks before the number (else
// the bytes before it are blanks already).
bool format_number(double value, int width, int decimals, char* out, bool pad) {
  double scaled = decimals <= 18 ? std::fabs(value) * kPow10[decimals] : 1e300;
  if (scaled < 9e15) {
    // Half away from zero: below 2^53 the fraction left by truncating is exact.
    auto units = static_cast<uint64_t>(scaled);
    if (scaled - static_cast<double>(units) >= 0.5) ++units;
    const bool negative = value < 0 && units != 0;
    // The whole part (at least "0"), the point and the places, written where they end.
    const auto divisor = static_cast<uint64_t>(kPow10[decimals]);
    const uint64_t whole = units / divisor;
    const int whole_digits = digit_count(whole);
    const int length = negative + whole_digits + (decimals > 0 ? decimals + 1 : 0);
    if (length > width) return false;
    char* end = out + width;
    if (decimals > 0) {
      put_digits_before(end, units - whole * divisor, decimals);
      end -= decimals + 1;
      *end = '.';
    }
    put_digits_before(end, whole, whole_digits);
    if (pad) std::memset(out, ' ', static_cast<size_t>(width - length));
    if (negative) out[width - length] = '-';
    return true;
  }
  char digits[64];
  int length = std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
  if (length < 0 || length >= static_cast<int>(sizeof digits) || length > width) return false;
  std::memset(out, ' ', static_cast<size_t>(width - length));
  std::memcpy(out + (width - length), digits, static_cast<size_t>(length));
  return true;
}

// Bytes for a message: printable ASCII as it is, anything else as \xHH.
std::string escaped(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) out += c;
    else out += {'\\', 'x', kHex[u >> 4], kHex[u & 15]};
  }
  return out;
}

// A number that is only a double: no currency units, no digits of its own.
bool plain_number(const Value& v) { return !v.is_currency() && v.decimal_digits().empty(); }

// The exact digits of a currency or decimal value; nullopt for a plain number.
std::optional<Decimal> exact_decimal(const Value& v) {
  if (v.is_currency()) return parse_decimal(units_text(v.currency_units(), 4));
  if (v.decimal_digits().empty()) return std::nullopt;
  std::optional<Decimal> d = parse_decimal(v.decimal_digits());
  if (!d) throw RuntimeError(error::kInvalidArgument, "not a number: \"" + v.decimal_digits() + "\"");
  return d;
}

}  // namespace

// Made once for the open table: every append starts from it.
void Table::blank_record(char* out) const {
  if (blank_.size() != record_length_) {
    blank_.assign(record_length_, ' ');
    for (const Field& f : fields_)
      if (binary_storage(f) || (f.is_memo() && f.width == 4) || f.type == '0')
        std::memset(blank_.data() + f.offset, 0, f.width);
  }
  std::memcpy(out, blank_.data(), record_length_);
}

bool Table::is_blank(int index) const {
  const Field& f = field(index);
  std::string_view b = bytes(index);
  if (binary_storage(f))
    return f.type == 'T' ? (b.find_first_not_of(std::string_view("\0", 1)) == std::string_view::npos ||
                            b.find_first_not_of(' ') == std::string_view::npos)
                         : b.find_first_not_of(std::string_view("\0", 1)) == std::string_view::npos;
  if (f.is_memo()) return memo_block(f, current_) == 0;
  return b.find_first_not_of(' ') == std::string_view::npos;
}

// The one reading of a memo pointer. Ten-digit pointers hold the block number in digits with
// blanks (or NULs) before or after them and nothing else: "1 2" is damage, not block 12.
uint32_t Table::memo_block(const Field& f, const char* record, uint32_t recno) const {
  const char* p = record + f.offset;
  if (f.width == 4) {
    uint32_t block = get_le32(ubytes(p));
    return block == 0x20202020 ? 0 : block;
  }
  auto padding = [](char c) { return c == ' ' || c == '\0'; };
  int i = 0, end = f.width;
  while (i < end && padding(p[i])) ++i;
  while (end > i && padding(p[end - 1])) --end;
  uint64_t block = 0;
  bool sound = true;
  for (int k = i; k < end && sound; ++k) {
    sound = p[k] >= '0' && p[k] <= '9';
    block = block * 10 + static_cast<uint64_t>(p[k] - '0');
  }
  if (!sound || block > UINT32_MAX) {
    if (recno == 0) recno = recno_;
    corrupted(path_, "memo field " + f.name + " of record " + std::to_string(recno) + " at offset " +
                         std::to_string(header_length_ + uint64_t{recno - 1} * record_length_ + f.offset) +
                         " holds no block number: \"" + escaped(std::string_view(p, f.width)) + "\"");
  }
  return static_cast<uint32_t>(block);
}

uint32_t Table::memo_pointer(int index) const {
  const Field& f = field(index);
  if (!f.is_memo()) throw RuntimeError(error::kInvalidArgument, "field " + f.name + " is not a memo field");
  read_current();
  return memo_block(f, current_);
}

void Table::set_memo_block(const Field& f, char* record, uint32_t block) const {
  char* p = record + f.offset;
  if (f.width == 4) {
    put_le32(ubytes(p), block);
    return;
  }
  std::memset(p, ' ', f.width);
  if (block != 0) {
    std::string digits = std::to_string(block);
    std::memcpy(p + f.width - digits.size(), digits.data(), digits.size());
  }
}

double Table::number(int index) const {
  const Field& f = field(index);
  std::string_view b = bytes(index);
  const unsigned char* p = ubytes(b.data());
  switch (f.type) {
    case 'I': return static_cast<int32_t>(get_le32(p));
    case 'Y': return currency_double(static_cast<int64_t>(get_le64(p)));
    case 'B': return std::bit_cast<double>(get_le64(p));
    default: return parse_number(b);
  }
}

int64_t Table::currency(int index) const {
  const Field& f = field(index);
  if (f.type != 'Y') throw RuntimeError(error::kInvalidArgument, "field " + f.name + " is not a currency field");
  return static_cast<int64_t>(get_le64(ubytes(bytes(index).data())));
}

Value Table::value(int index) const {
  const Field& f = field(index);
  std::string_view b = bytes(index);
  const unsigned char* p = ubytes(b.data());
  if (f.is_memo()) {
    std::string text = memo_text(index);
    if (f.type == 'M' && !f.binary()) to_shell_in_place(text.data(), text.size(), code_page_);
    return Value::text(std::move(text));
  }
  switch (f.type) {
    case 'C': {
      std::string text(b);
      if (!f.binary()) to_shell_in_place(text.data(), text.size(), code_page_);
      return Value::text(std::move(text));
    }
    case 'Y':
      return Value::currency(currency(index));
    case 'N':
    case 'F':
    case 'I':
    case 'B':
      return Value::number(number(index));
    case 'D': {
      int y = 0, m = 0, d = 0;
      bool digits = std::all_of(b.begin(), b.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (digits) {
        y = std::atoi(std::string(b.substr(0, 4)).c_str());
        m = std::atoi(std::string(b.substr(4, 2)).c_str());
        d = std::atoi(std::string(b.substr(6, 2)).c_str());
      }
      return Value::date(digits && valid_civil_date(y, m, d) ? julian_day(y, m, d) : 0);
    }
    case 'T': {
      if (b.find_first_not_of(' ') == std::string_view::npos) return Value::datetime(0, 0);
      auto day = static_cast<int32_t>(get_le32(p));
      auto ms = static_cast<int32_t>(get_le32(p + 4));
      if (day <= 0 || day > 5373484 || ms < 0 || ms >= 86400000) return Value::datetime(0, 0);
      return Value::datetime(day, ms);
    }
    case 'L':
      switch (b[0]) {
        case 'T': case 't': case 'Y': case 'y': return Value::logical(true);
        case 'F': case 'f': case 'N': case 'n': return Value::logical(false);
        default: return Value::null();
      }
    default:
      return Value::text(std::string(b));
  }
}

Value Table::value(std::string_view name) const {
  int index = field_index(name);
  if (index < 0) throw RuntimeError(error::kVariableNotFound, {}, std::string(name));
  return value(index);
}

std::string Table::memo_text(int index) const {
  const Field& f = fields_[index];
  read_current();
  uint32_t block = memo_block(f, current_);
  if (block == 0) return {};
  if (!memo_) throw RuntimeError(error::kMemoInvalid, path_ + ": no memo file");
  return memo_->read(block);
}

std::string Table::raw(int index) const {
  const Field& f = field(index);
  if (f.is_memo()) return memo_text(index);
  return std::string(bytes(index));
}

namespace {

[[noreturn]] void wrong_type(const Field& f) {
  throw RuntimeError(error::kInvalidArgument, "value of the wrong type for field " + f.name);
}

[[noreturn]] void numeric_overflow(const Field& f) {
  throw RuntimeError(error::kNumericOverflow, "field " + f.name + " (" + std::to_string(f.width) + "," +
                                                  std::to_string(f.decimals) + ")");
}

// The types that do not come as texts, plain numbers, dates or logicals: datetimes, integers,
// currency, doubles, and letters of foreign tables (stored as text).
void encode_other(const Field& f, const Value& v, char* p) {
  auto mismatch = [&f]() { wrong_type(f); };
  auto overflow = [&f]() { numeric_overflow(f); };
  switch (f.type) {
    case 'T': {
      if (v.kind() != Value::Kind::kDate && v.kind() != Value::Kind::kDateTime) mismatch();
      put_le32(ubytes(p), static_cast<uint32_t>(v.day()));
      put_le32(ubytes(p) + 4, static_cast<uint32_t>(v.day() == 0 ? 0 : v.milliseconds()));
      return;
    }
    case 'I': {
      if (v.kind() != Value::Kind::kNumber) mismatch();
      if (std::optional<Decimal> exact = exact_decimal(v)) {
        std::optional<int64_t> n = decimal_units(*exact, 0);
        if (!n || *n < INT32_MIN || *n > INT32_MAX) overflow();
        put_le32(ubytes(p), static_cast<uint32_t>(static_cast<int32_t>(*n)));
        return;
      }
      double r = std::round(v.as_number());
      if (!(r >= -2147483648.0 && r <= 2147483647.0)) overflow();
      put_le32(ubytes(p), static_cast<uint32_t>(static_cast<int32_t>(r)));
      return;
    }
    case 'Y': {
      if (v.kind() != Value::Kind::kNumber) mismatch();
      if (v.is_currency()) {
        put_le64(ubytes(p), static_cast<uint64_t>(v.currency_units()));
        return;
      }
      if (std::optional<Decimal> exact = exact_decimal(v)) {
        std::optional<int64_t> units = decimal_units(*exact, 4);
        if (!units) overflow();
        put_le64(ubytes(p), static_cast<uint64_t>(*units));
        return;
      }
      double r = std::round(v.as_number() * 10000.0);
      if (!(r >= -9.2e18 && r <= 9.2e18)) overflow();
      put_le64(ubytes(p), static_cast<uint64_t>(static_cast<int64_t>(r)));
      return;
    }
    case 'B': {
      if (v.kind() != Value::Kind::kNumber) mismatch();
      put_le64(ubytes(p), std::bit_cast<uint64_t>(v.as_number()));
      return;
    }
    default:
      if (v.kind() != Value::Kind::kText) mismatch();
      {
        const std::string& s = v.as_text();
        size_t n = std::min<size_t>(s.size(), f.width);
        std::memcpy(p, s.data(), n);
        std::memset(p + n, ' ', f.width - n);
      }
  }
}

}  // namespace

namespace {

// The writers of the append plan. Each writes onto a blank record and takes only the common
// case of its type; for anything else it gives false and the general encoding decides.

// n bytes of a field's text, most of them short: copies of a fixed size overlapping at the
// middle, which the compiler makes moves of registers, in place of a call of memcpy.
void copy_short(char* to, const char* from, size_t n) {
  if (n > 32) {
    std::memcpy(to, from, n);
  } else if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (size_t k = 0; k < n; ++k) to[k] = from[k];
  }
}

bool write_text(const Field& f, const Value& v, char* record) {
  if (v.kind() != Value::Kind::kText) return false;
  const std::string& s = v.as_text();
  copy_short(record + f.offset, s.data(), std::min<size_t>(s.size(), f.width));
  return true;
}

// 10^k for k = 0..19: whether a whole part has room for its digits.
constexpr uint64_t kPowers10[] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull,
                                  100000000ull, 1000000000ull, 10000000000ull, 100000000000ull,
                                  1000000000000ull, 10000000000000ull, 100000000000000ull,
                                  1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
                                  1000000000000000000ull, 10000000000000000000ull};

// Whether n's digits fit in room bytes (0 takes one).
bool digits_fit(uint64_t n, int room) { return room > 0 && (room >= 20 || n < kPowers10[room]); }

// The one or two digits of n (< 100) ending at end; gives where they begin.
char* put_leading_pair(char* end, unsigned n) {
  if (n >= 10) {
    end -= 2;
    put_two_digits(end, n);
  } else {
    *--end = static_cast<char>('0' + n);
  }
  return end;
}

// The digits of n (at least one) ending at end; gives where they begin. Up to eight digits,
// every pair comes from its own quotient of n, so that no division waits for another.
char* put_digits_ending(char* end, uint64_t n) {
  if (n < 100000000) {
    const auto m = static_cast<uint32_t>(n);
    const uint32_t q1 = m / 100, q2 = m / 10000, q3 = m / 1000000;
    if (m < 100) return put_leading_pair(end, m);
    put_two_digits(end - 2, m - q1 * 100);
    if (m < 10000) return put_leading_pair(end - 2, q1);
    put_two_digits(end - 4, q1 - q2 * 100);
    if (m < 1000000) return put_leading_pair(end - 4, q2);
    put_two_digits(end - 6, q2 - q3 * 100);
    return put_leading_pair(end - 6, q3);
  }
  while (n >= 100) {
    end -= 2;
    put_two_digits(end, static_cast<unsigned>(n % 100));
    n /= 100;
  }
  if (n >= 10) {
    end -= 2;
    put_two_digits(end, static_cast<unsigned>(n));
  } else {
    *--end = static_cast<char>('0' + n);
  }
  return end;
}

// A whole number of an N or F field without places: its digits from the pair table, with no
// scaling or rounding to do.
bool write_integer(const Field& f, const Value& v, char* record) {
  if (v.kind() != Value::Kind::kNumber || !plain_number(v)) return false;
  const double d = v.as_number();
  if (!(d > -1e15 && d < 1e15)) return false;
  const auto whole = static_cast<int64_t>(d);
  if (static_cast<double>(whole) != d) return false;
  const bool negative = whole < 0;
  const uint64_t units = negative ? uint64_t(-whole) : uint64_t(whole);
  if (!digits_fit(units, f.width - negative)) return false;
  char* start = put_digits_ending(record + f.offset + f.width, units);
  if (negative) start[-1] = '-';
  return true;
}

bool write_number(const Field& f, const Value& v, char* record) {
  if (v.kind() != Value::Kind::kNumber || !plain_number(v)) return false;
  const double d = v.as_number();
  return std::isfinite(d) && format_number(d, f.width, f.decimals, record + f.offset, false);
}

// A number with 1 to 4 places, the common amounts and rates: as format_number writes it, with
// the scale a constant.
template <int Places>
bool write_fixed(const Field& f, const Value& v, char* record) {
  constexpr uint64_t kScale = kPowers10[Places];
  if (v.kind() != Value::Kind::kNumber || !plain_number(v)) return false;
  const double value = v.as_number();
  const double scaled = std::fabs(value) * double(kScale);
  // Below 2^51, adding 2^52 rounds the units to the nearest whole number (ties to even) and
  // leaves it in the low bits of the sum, which stays below 2^53 (from 2^52 - 0.5 it would
  // round up to 2^53 and lose them); only a tie rounded down needs one more to round half
  // away from zero. No conversion stands between the value and its digits, and the rare tie
  // is a branch the processor does not wait for.
  constexpr double kRounder = 0x1p52;
  if (!(scaled < 0x1p51)) return false;  // and NaN
  const double rounded = scaled + kRounder;
  uint64_t units = std::bit_cast<uint64_t>(rounded) & ((uint64_t{1} << 52) - 1);
  if (scaled - (rounded - kRounder) == 0.5) [[unlikely]] ++units;
  const bool negative = value < 0 && units != 0;
  const uint64_t whole = units / kScale;
  if (!digits_fit(whole, f.width - Places - 1 - negative)) return false;
  char* end = record + f.offset + f.width;
  auto places = static_cast<unsigned>(units - whole * kScale);
  if constexpr (Places % 2 == 1) {
    *--end = static_cast<char>('0' + places % 10);
    places /= 10;
  }
  for (int k = Places / 2; k > 0; --k) {
    end -= 2;
    put_two_digits(end, places % 100);
    places /= 100;
  }
  *--end = '.';
  char* start = put_digits_ending(end, whole);
  if (negative) start[-1] = '-';
  return true;
}

bool write_date(const Field& f, const Value& v, char* record) {
  if (v.kind() != Value::Kind::kDate && v.kind() != Value::Kind::kDateTime) return false;
  if (v.day() == 0) return true;  // the blank date
  int y, m, d;
  civil_date(v.day(), y, m, d);
  if (y < 1 || y > 9999) return false;
  char* p = record + f.offset;
  put_two_digits(p, static_cast<unsigned>(y / 100));
  put_two_digits(p + 2, static_cast<unsigned>(y % 100));
  put_two_digits(p + 4, static_cast<unsigned>(m));
  put_two_digits(p + 6, static_cast<unsigned>(d));
  return true;
}

bool write_logical(const Field& f, const Value& v, char* record) {
  if (v.kind() != Value::Kind::kLogical) return false;
  record[f.offset] = v.as_logical() ? 'T' : 'F';
  return true;
}

// The writer of field f's appended values in a table of code_page (nullptr: the general
// encoding).
using FieldWrite = bool (*)(const Field& f, const Value& v, char* record);

FieldWrite writer_for(const Field& f, int code_page) {
  if (f.is_memo()) return nullptr;
  switch (f.type) {
    case 'C': return f.binary() || code_page == kShellCodePage ? write_text : nullptr;
    case 'N':
    case 'F':
      switch (f.decimals) {
        case 0: return write_integer;
        case 1: return write_fixed<1>;
        case 2: return write_fixed<2>;
        case 3: return write_fixed<3>;
        case 4: return write_fixed<4>;
        default: return write_number;
      }
    case 'D': return write_date;
    case 'L': return write_logical;
    default: return nullptr;
  }
}

}  // namespace

const std::vector<Table::FieldWriter>& Table::append_plan() {
  if (append_plan_.size() != fields_.size()) {
    append_plan_.clear();
    for (const Field& f : fields_) append_plan_.push_back({&f, writer_for(f, code_page_)});
  }
  return append_plan_;
}

void Table::encode(const Field& f, const Value& v, char* out, bool onto_blank) {
  char* p = out + f.offset;
  auto mismatch = [&f]() { wrong_type(f); };
  auto overflow = [&f]() { numeric_overflow(f); };
  if (v.is_null()) {
    if (binary_storage(f) || (f.is_memo() && f.width == 4)) std::memset(p, 0, f.width);
    else std::memset(p, ' ', f.width);
    return;
  }
  switch (f.type) {
    case 'C': {
      if (v.kind() != Value::Kind::kText) mismatch();
      const std::string& s = v.as_text();
      size_t n = std::min<size_t>(s.size(), f.width);
      std::memcpy(p, s.data(), n);
      if (!onto_blank) std::memset(p + n, ' ', f.width - n);
      if (!f.binary() && code_page_ != kShellCodePage) from_shell_in_place(p, n, code_page_);
      return;
    }
    case 'N':
    case 'F': {
      if (v.kind() != Value::Kind::kNumber) mismatch();
      if (!plain_number(v)) {
        if (!format_decimal(*exact_decimal(v), f.width, f.decimals, p)) overflow();
        return;
      }
      double d = v.as_number();
      if (!std::isfinite(d) || !format_number(d, f.width, f.decimals, p, !onto_blank)) overflow();
      return;
    }
    case 'D': {
      if (v.kind() != Value::Kind::kDate && v.kind() != Value::Kind::kDateTime) mismatch();
      if (v.day() == 0) {
        std::memset(p, ' ', 8);
        return;
      }
      int y, m, d;
      civil_date(v.day(), y, m, d);
      if (y < 1 || y > 9999) throw RuntimeError(error::kInvalidArgument, "date out of range for " + f.name);
      put_two_digits(p, static_cast<unsigned>(y / 100));
      put_two_digits(p + 2, static_cast<unsigned>(y % 100));
      put_two_digits(p + 4, static_cast<unsigned>(m));
      put_two_digits(p + 6, static_cast<unsigned>(d));
      return;
    }
    case 'L':
      if (v.kind() != Value::Kind::kLogical) mismatch();
      *p = v.as_logical() ? 'T' : 'F';
      return;
    default:
      encode_other(f, v, p);
  }
}

}  // namespace runtime::dbf
