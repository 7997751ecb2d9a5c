// The built-in functions. Each gets its node and evaluates the arguments it needs, so that
// IIF evaluates one branch only. Null arguments give null results, as fields holding null do.
#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstring>
#include <string>

#include "runtime/expr/date_text.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/number_text.h"
#include "runtime/expr/program.h"
#include "runtime/expr/record_source.h"
#include "runtime/expr/text.h"

namespace zarn::expr {
namespace {

constexpr size_t kMaxText = 16'777'184;  // the longest text the run time holds

[[noreturn]] void bad_arg(const Node& n, const std::string& why) {
  raise(kInvalidArgument, n.builtin->name, std::string(n.builtin->name) + "(): " + why);
}

const Value& arg_of(Evaluator& ev, const Node& n, uint32_t i, Type t) {
  const Value& v = ev.arg(n, i);
  if (v.type != t)
    bad_arg(n, "argument " + std::to_string(i + 1) + " must be of type " + std::string(1, static_cast<char>(t)) +
                   ", not " + std::string(1, static_cast<char>(v.type)));
  return v;
}
const Value& text_arg(Evaluator& ev, const Node& n, uint32_t i) { return arg_of(ev, n, i, Type::kCharacter); }
const Value& num_arg(Evaluator& ev, const Node& n, uint32_t i) { return arg_of(ev, n, i, Type::kNumeric); }

int64_t int_arg(Evaluator& ev, const Node& n, uint32_t i) {
  const Value& v = num_arg(ev, n, i);
  if (v.null) return 0;
  // Every count, position and date part fits in 32 bits; beyond is an error, not a wrap.
  if (!(std::fabs(v.number) < 2147483648.0)) bad_arg(n, "argument " + std::to_string(i + 1) + " is out of range");
  return static_cast<int64_t>(v.number);
}

const Value& date_arg(Evaluator& ev, const Node& n, uint32_t i) {
  const Value& v = ev.arg(n, i);
  if (v.type != Type::kDate && v.type != Type::kDateTime)
    bad_arg(n, "argument " + std::to_string(i + 1) + " must be a date");
  return v;
}

int64_t day_of(const Value& v) { return v.type == Type::kDateTime ? v.stamp / kMsPerDay : v.stamp; }

void check_length(const Node& n, int64_t len) {
  if (len < 0) bad_arg(n, "negative length");
  if (static_cast<uint64_t>(len) > kMaxText) raise(kStringTooLong, {}, std::string(n.builtin->name) + "()");
}

// ---- texts ----

void fn_upper(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = text_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kCharacter);
  out.set_text(a.text);
  for (char& c : out.text) c = upper_1250(c);
}

void fn_lower(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = text_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kCharacter);
  out.set_text(a.text);
  for (char& c : out.text) c = lower_1250(c);
}

std::string_view rtrim(std::string_view s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string_view{} : s.substr(0, e + 1);
}
std::string_view ltrim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string_view{} : s.substr(b);
}

void fn_rtrim(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = text_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kCharacter);
  out.set_text(rtrim(a.text));
}
void fn_ltrim(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = text_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kCharacter);
  out.set_text(ltrim(a.text));
}
void fn_alltrim(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = text_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kCharacter);
  out.set_text(ltrim(rtrim(a.text)));
}

void fn_substr(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = text_arg(ev, n, 0);
  int64_t start = int_arg(ev, n, 1);
  int64_t len = n.count > 2 ? int_arg(ev, n, 2) : INT64_MAX;
  if (a.null) return out.set_null(Type::kCharacter);
  if (len < 0) bad_arg(n, "negative length");
  int64_t size = static_cast<int64_t>(a.text.size());
  if (start < 1 || start > size) return out.set_text("");
  out.set_text(std::string_view(a.text).substr(static_cast<size_t>(start - 1),
                                               static_cast<size_t>(std::min(len, size - start + 1))));
}

void fn_left(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = text_arg(ev, n, 0);
  int64_t len = int_arg(ev, n, 1);
  if (a.null) return out.set_null(Type::kCharacter);
  out.set_text(std::string_view(a.text).substr(0, static_cast<size_t>(std::max<int64_t>(len, 0))));
}

void fn_right(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = text_arg(ev, n, 0);
  int64_t len = int_arg(ev, n, 1);
  if (a.null) return out.set_null(Type::kCharacter);
  size_t keep = static_cast<size_t>(std::clamp<int64_t>(len, 0, static_cast<int64_t>(a.text.size())));
  out.set_text(std::string_view(a.text).substr(a.text.size() - keep));
}

void fn_len(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = text_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kNumeric);
  out.set_number(static_cast<double>(a.text.size()));
}

// Position (from 0) of the k-th occurrence, npos when there is none. Occurrences may overlap.
size_t nth_find(std::string_view hay, std::string_view needle, int64_t k, bool from_right) {
  if (needle.empty() || k < 1) return std::string_view::npos;
  size_t pos = from_right ? hay.size() : 0;
  for (int64_t found = 0;;) {
    size_t p;
    if (from_right) {
      if (pos == 0) return std::string_view::npos;
      p = hay.rfind(needle, pos - 1);
    } else {
      p = hay.find(needle, pos);
    }
    if (p == std::string_view::npos) return p;
    if (++found == k) return p;
    pos = from_right ? p : p + 1;
  }
}

void at_common(Evaluator& ev, const Node& n, Value& out, bool from_right) {
  const Value& needle = text_arg(ev, n, 0);
  const Value& hay = text_arg(ev, n, 1);
  int64_t k = n.count > 2 ? int_arg(ev, n, 2) : 1;
  if (needle.null || hay.null) return out.set_null(Type::kNumeric);
  if (n.count > 2 && k < 1) bad_arg(n, "the occurrence must be 1 or more");
  size_t p = nth_find(hay.text, needle.text, k, from_right);
  out.set_number(p == std::string_view::npos ? 0 : static_cast<double>(p + 1));
}
void fn_at(Evaluator& ev, const Node& n, Value& out) { at_common(ev, n, out, false); }
void fn_rat(Evaluator& ev, const Node& n, Value& out) { at_common(ev, n, out, true); }

void fn_occurs(Evaluator& ev, const Node& n, Value& out) {
  const Value& needle = text_arg(ev, n, 0);
  const Value& hay = text_arg(ev, n, 1);
  if (needle.null || hay.null) return out.set_null(Type::kNumeric);
  double count = 0;
  if (!needle.text.empty())
    for (size_t p = hay.text.find(needle.text); p != std::string::npos; p = hay.text.find(needle.text, p + 1))
      ++count;
  out.set_number(count);
}

void fn_stuff(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = text_arg(ev, n, 0);
  int64_t start = int_arg(ev, n, 1);
  int64_t len = int_arg(ev, n, 2);
  const Value& repl = text_arg(ev, n, 3);
  if (a.null || repl.null) return out.set_null(Type::kCharacter);
  if (start < 1 || len < 0) bad_arg(n, "start must be 1 or more and length 0 or more");
  size_t s = static_cast<size_t>(std::min<int64_t>(start - 1, static_cast<int64_t>(a.text.size())));
  size_t l = static_cast<size_t>(std::min<int64_t>(len, static_cast<int64_t>(a.text.size() - s)));
  std::string r = a.text;
  r.replace(s, l, repl.text);
  out.set_text(r);
}

void fn_strtran(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = text_arg(ev, n, 0);
  const Value& find = text_arg(ev, n, 1);
  std::string repl = n.count > 2 ? text_arg(ev, n, 2).text : std::string();
  int64_t first = n.count > 3 ? int_arg(ev, n, 3) : 1;
  int64_t count = n.count > 4 ? int_arg(ev, n, 4) : INT64_MAX;
  if (a.null || find.null) return out.set_null(Type::kCharacter);
  if (find.text.empty()) return out.set_text(a.text);
  std::string r;
  int64_t seen = 0, done = 0;
  size_t pos = 0;
  for (size_t p = a.text.find(find.text); p != std::string::npos; p = a.text.find(find.text, pos)) {
    ++seen;
    r.append(a.text, pos, p - pos);
    if (seen >= first && done < count) {
      r += repl;
      ++done;
    } else {
      r += find.text;
    }
    pos = p + find.text.size();
  }
  r.append(a.text, pos, std::string::npos);
  out.set_text(r);
}

void fn_chrtran(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = text_arg(ev, n, 0);
  const Value& from = text_arg(ev, n, 1);
  const Value& to = text_arg(ev, n, 2);
  if (a.null || from.null || to.null) return out.set_null(Type::kCharacter);
  std::string r;
  r.reserve(a.text.size());
  for (char c : a.text) {
    size_t i = from.text.find(c);
    if (i == std::string::npos) r += c;
    else if (i < to.text.size()) r += to.text[i];  // a character without a partner is removed
  }
  out.set_text(r);
}

void pad_common(Evaluator& ev, const Node& n, Value& out, char side) {
  const Value& a = ev.arg(n, 0);
  std::string t = a.type == Type::kCharacter ? a.text : transform(a, "", ev.ctx().settings);
  int64_t width = int_arg(ev, n, 1);
  std::string fill = n.count > 2 ? text_arg(ev, n, 2).text : std::string(" ");
  if (a.null) return out.set_null(Type::kCharacter);
  check_length(n, width);
  char f = fill.empty() ? ' ' : fill[0];
  size_t w = static_cast<size_t>(width);
  if (t.size() >= w) return out.set_text(std::string_view(t).substr(0, w));
  size_t gap = w - t.size();
  size_t left = side == 'L' ? gap : side == 'R' ? 0 : gap / 2;
  out.set_text(std::string(left, f) + t + std::string(gap - left, f));
}
void fn_padl(Evaluator& ev, const Node& n, Value& out) { pad_common(ev, n, out, 'L'); }
void fn_padr(Evaluator& ev, const Node& n, Value& out) { pad_common(ev, n, out, 'R'); }
void fn_padc(Evaluator& ev, const Node& n, Value& out) { pad_common(ev, n, out, 'C'); }

void fn_space(Evaluator& ev, const Node& n, Value& out) {
  int64_t len = int_arg(ev, n, 0);
  check_length(n, len);
  out.set_text("");
  out.text.assign(static_cast<size_t>(len), ' ');
}

void fn_replicate(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = text_arg(ev, n, 0);
  int64_t times = int_arg(ev, n, 1);
  if (a.null) return out.set_null(Type::kCharacter);
  if (times < 0) bad_arg(n, "negative count");
  if (times > 0) check_length(n, static_cast<int64_t>(a.text.size()) * times > static_cast<int64_t>(kMaxText)
                                    ? static_cast<int64_t>(kMaxText) + 1
                                    : static_cast<int64_t>(a.text.size()) * times);
  std::string r;
  r.reserve(a.text.size() * static_cast<size_t>(times));
  for (int64_t i = 0; i < times; ++i) r += a.text;
  out.set_text(r);
}

void fn_chr(Evaluator& ev, const Node& n, Value& out) {
  int64_t c = int_arg(ev, n, 0);
  if (c < 0 || c > 255) bad_arg(n, "code " + std::to_string(c) + " is not 0 to 255");
  out.set_text(std::string(1, static_cast<char>(c)));
}

void fn_asc(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = text_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kNumeric);
  out.set_number(a.text.empty() ? 0 : static_cast<unsigned char>(a.text[0]));
}

// ---- numbers ----

void fn_str(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = num_arg(ev, n, 0);
  int64_t width = n.count > 1 ? int_arg(ev, n, 1) : 10;
  int64_t dec = n.count > 2 ? int_arg(ev, n, 2) : 0;
  if (a.null) return out.set_null(Type::kCharacter);
  if (width < 1 || width > 255) bad_arg(n, "width " + std::to_string(width) + " is not 1 to 255");
  if (dec < 0) dec = 0;
  const int places = static_cast<int>(std::min<int64_t>(dec, 18));
  out.set_text(a.currency ? str_currency(a.units, static_cast<int>(width), places, ev.ctx().settings.point)
                          : str_number(a.number, static_cast<int>(width), places, ev.ctx().settings.point));
}

void fn_val(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = text_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kNumeric);
  out.set_number(val_text(a.text, ev.ctx().settings.point));
}

void fn_transform(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = ev.arg(n, 0);
  std::string pic = n.count > 1 ? text_arg(ev, n, 1).text : std::string();
  out.set_text(transform(a, pic, ev.ctx().settings));
}

void fn_int(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = num_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kNumeric);
  out.set_number(std::trunc(a.number), 0);
}

void fn_round(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = num_arg(ev, n, 0);
  int64_t d = int_arg(ev, n, 1);
  if (a.null) return out.set_null(Type::kNumeric);
  int places = static_cast<int>(std::clamp<int64_t>(d, -18, 18));
  out.set_number(round_half_away(a.number, places), std::max(places, 0));
}

void fn_abs(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = num_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kNumeric);
  out.set_number(std::fabs(a.number), a.decimals);
}

void fn_mod(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = num_arg(ev, n, 0);
  const Value& b = num_arg(ev, n, 1);
  if (a.null || b.null) return out.set_null(Type::kNumeric);
  if (b.number == 0) raise(kDivisionByZero);
  out.set_number(a.number - b.number * std::floor(a.number / b.number));
}

void extreme(Evaluator& ev, const Node& n, Value& out, int sign) {
  Value best = ev.arg(n, 0);
  for (uint32_t i = 1; i < n.count; ++i) {
    const Value& v = ev.arg(n, i);
    int c = compare_values(v, best, true);
    if (c == 2) bad_arg(n, "the arguments must be of one type");
    if (v.null || best.null) {
      best = Value::null_of(best.type);
      continue;
    }
    if (c * sign > 0) best = v;
  }
  out = best;
}
void fn_min(Evaluator& ev, const Node& n, Value& out) { extreme(ev, n, out, -1); }
void fn_max(Evaluator& ev, const Node& n, Value& out) { extreme(ev, n, out, 1); }

void fn_ceiling(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = num_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kNumeric);
  out.set_number(std::ceil(a.number));
}

void fn_floor(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = num_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kNumeric);
  out.set_number(std::floor(a.number));
}

void fn_sign(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = num_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kNumeric);
  out.set_number(a.number > 0 ? 1 : a.number < 0 ? -1 : 0);
}

void fn_sqrt(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = num_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kNumeric);
  if (a.number < 0) bad_arg(n, "the number is negative");
  out.set_number(std::sqrt(a.number));
}

// ---- logic and types ----

void fn_iif(Evaluator& ev, const Node& n, Value& out) {
  const Value& c = arg_of(ev, n, 0, Type::kLogical);
  out = ev.arg(n, !c.null && c.logical ? 1 : 2);
}

bool is_empty(const Value& v) {
  if (v.null) return false;
  switch (v.type) {
    case Type::kCharacter: return v.text.find_first_not_of(" \t\r\n") == std::string::npos;
    case Type::kNumeric: return v.number == 0;
    case Type::kLogical: return !v.logical;
    case Type::kDate:
    case Type::kDateTime: return v.stamp == 0;
  }
  return false;
}

void fn_empty(Evaluator& ev, const Node& n, Value& out) { out.set_logical(is_empty(ev.arg(n, 0))); }
void fn_isnull(Evaluator& ev, const Node& n, Value& out) { out.set_logical(ev.arg(n, 0).null); }

// Tests of the first character; letters are those of code page 1250.
void first_char_test(Evaluator& ev, const Node& n, Value& out, int which) {
  const Value& a = text_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kLogical);
  if (a.text.empty()) return out.set_logical(false);
  char c = a.text[0];
  bool letter = upper_1250(c) != lower_1250(c) || c == '\xDF';
  bool r = which == 0 ? (c >= '0' && c <= '9')
         : which == 1 ? letter
         : which == 2 ? (letter && upper_1250(c) == c)
                      : (letter && lower_1250(c) == c);
  out.set_logical(r);
}
void fn_isdigit(Evaluator& ev, const Node& n, Value& out) { first_char_test(ev, n, out, 0); }
void fn_isalpha(Evaluator& ev, const Node& n, Value& out) { first_char_test(ev, n, out, 1); }
void fn_isupper(Evaluator& ev, const Node& n, Value& out) { first_char_test(ev, n, out, 2); }
void fn_islower(Evaluator& ev, const Node& n, Value& out) { first_char_test(ev, n, out, 3); }

void fn_evl(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = ev.arg(n, 0);
  out = (a.null || is_empty(a)) ? ev.arg(n, 1) : a;
}

void fn_nvl(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = ev.arg(n, 0);
  out = a.null ? ev.arg(n, 1) : a;
}

void fn_between(Evaluator& ev, const Node& n, Value& out) {
  Value x = ev.arg(n, 0);
  Value lo = ev.arg(n, 1);
  const Value& hi = ev.arg(n, 2);
  bool exact = ev.ctx().settings.exact;
  int a = compare_values(x, lo, exact), b = compare_values(x, hi, exact);
  if (a == 2 || b == 2) bad_arg(n, "the arguments must be of one type");
  if (x.null || lo.null || hi.null) return out.set_null(Type::kLogical);
  out.set_logical(a >= 0 && b <= 0);
}

void fn_inlist(Evaluator& ev, const Node& n, Value& out) {
  Value x = ev.arg(n, 0);
  bool exact = ev.ctx().settings.exact, any_null = x.null;
  for (uint32_t i = 1; i < n.count; ++i) {
    const Value& v = ev.arg(n, i);
    int c = compare_values(x, v, exact);
    if (c == 2) bad_arg(n, "the arguments must be of one type");
    if (v.null) any_null = true;
    else if (!x.null && c == 0) return out.set_logical(true);
  }
  if (any_null) return out.set_null(Type::kLogical);
  out.set_logical(false);
}

void fn_type(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = text_arg(ev, n, 0);
  char t = a.null ? 'U' : type_of(a.text, ev.ctx());
  out.set_text(std::string(1, t));
}

void fn_vartype(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = ev.arg(n, 0);
  bool null_type = n.count > 1 && arg_of(ev, n, 1, Type::kLogical).logical;
  out.set_text(std::string(1, a.null && !null_type ? 'X' : static_cast<char>(a.type)));
}

// ---- dates ----

void fn_date(Evaluator& ev, const Node& n, Value& out) {
  if (n.count == 0) return out.set_date(now_ms(ev.ctx()) / kMsPerDay);
  if (n.count != 3) bad_arg(n, "takes no arguments or year, month and day");
  int64_t y = int_arg(ev, n, 0), m = int_arg(ev, n, 1), d = int_arg(ev, n, 2);
  if (!valid_civil(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)))
    bad_arg(n, std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d) + " is no date");
  out.set_date(julian_day(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)));
}

void fn_datetime(Evaluator& ev, const Node& n, Value& out) {
  if (n.count == 0) return out.set_datetime(now_ms(ev.ctx()) / 1000 * 1000);
  if (n.count < 3) bad_arg(n, "takes no arguments or year, month, day[, hours, minutes, seconds]");
  int64_t y = int_arg(ev, n, 0), m = int_arg(ev, n, 1), d = int_arg(ev, n, 2);
  int64_t h = n.count > 3 ? int_arg(ev, n, 3) : 0, mi = n.count > 4 ? int_arg(ev, n, 4) : 0,
          s = n.count > 5 ? int_arg(ev, n, 5) : 0;
  if (!valid_civil(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)) || h < 0 || h > 23 ||
      mi < 0 || mi > 59 || s < 0 || s > 59)
    bad_arg(n, "no valid date and time");
  out.set_datetime(julian_day(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)) * kMsPerDay +
                   (h * 3600 + mi * 60 + s) * 1000);
}

void fn_time(Evaluator& ev, const Node&, Value& out) { out.set_text(time_text(now_ms(ev.ctx()) % kMsPerDay)); }

void fn_dtos(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = date_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kCharacter);
  out.set_text(date_to_key(day_of(a)));
}

void fn_dtoc(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = date_arg(ev, n, 0);
  bool key = n.count > 1 && int_arg(ev, n, 1) == 1;
  if (a.null) return out.set_null(Type::kCharacter);
  out.set_text(key ? date_to_key(day_of(a)) : date_to_text(day_of(a), ev.ctx().settings));
}

void fn_ctod(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = text_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kDate);
  out.set_date(text_to_date(a.text, ev.ctx().settings));
}

void fn_ttoc(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = date_arg(ev, n, 0);
  int64_t style = n.count > 1 ? int_arg(ev, n, 1) : 0;
  if (a.null) return out.set_null(Type::kCharacter);
  int64_t ms = a.type == Type::kDate ? a.stamp * kMsPerDay : a.stamp;
  out.set_text(datetime_to_text(ms, ev.ctx().settings, static_cast<int>(style == 1 || style == 2 ? style : 0)));
}

void date_part(Evaluator& ev, const Node& n, Value& out, int which) {
  const Value& a = date_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kNumeric);
  int64_t jd = day_of(a);
  if (jd == 0) return out.set_number(0);
  CivilDate c = civil_from_julian(jd);
  out.set_number(which == 0 ? c.year : which == 1 ? c.month : c.day);
}
void fn_year(Evaluator& ev, const Node& n, Value& out) { date_part(ev, n, out, 0); }
void fn_month(Evaluator& ev, const Node& n, Value& out) { date_part(ev, n, out, 1); }
void fn_day(Evaluator& ev, const Node& n, Value& out) { date_part(ev, n, out, 2); }

void fn_dow(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = date_arg(ev, n, 0);
  int64_t first = n.count > 1 ? int_arg(ev, n, 1) : 1;
  if (a.null) return out.set_null(Type::kNumeric);
  int64_t jd = day_of(a);
  if (jd == 0) return out.set_number(0);
  if (first < 1 || first > 7) bad_arg(n, "the first day of the week must be 1 to 7");
  int64_t sunday_based = (jd + 1) % 7;  // Julian day 0 was a Monday: Sunday gives 0
  out.set_number(static_cast<double>((sunday_based - (first - 1) + 7) % 7 + 1));
}

void fn_gomonth(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = date_arg(ev, n, 0);
  int64_t months = int_arg(ev, n, 1);
  if (a.null) return out.set_null(a.type);
  int64_t jd = day_of(a);
  if (jd == 0) return a.type == Type::kDate ? out.set_date(0) : out.set_datetime(0);
  CivilDate c = civil_from_julian(jd);
  int64_t total = static_cast<int64_t>(c.year) * 12 + (c.month - 1) + months;
  int y = static_cast<int>(total / 12), m = static_cast<int>(total % 12 + 1);
  if (y < 1 || y > 9999) bad_arg(n, "the date leaves the years 1 to 9999");
  int d = std::min(c.day, days_in_month(y, m));  // 31 January + 1 month is the last of February
  int64_t r = julian_day(y, m, d);
  if (a.type == Type::kDate) out.set_date(r);
  else out.set_datetime(r * kMsPerDay + a.stamp % kMsPerDay);
}

void fn_ttod(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = date_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kDate);
  out.set_date(day_of(a));
}

void fn_dtot(Evaluator& ev, const Node& n, Value& out) {
  const Value& a = date_arg(ev, n, 0);
  if (a.null) return out.set_null(Type::kDateTime);
  out.set_datetime(a.type == Type::kDate ? a.stamp * kMsPerDay : a.stamp);
}

void time_part(Evaluator& ev, const Node& n, Value& out, int64_t unit, int64_t modulo) {
  const Value& a = arg_of(ev, n, 0, Type::kDateTime);
  if (a.null) return out.set_null(Type::kNumeric);
  out.set_number(static_cast<double>(a.stamp % kMsPerDay / unit % modulo));
}
void fn_hour(Evaluator& ev, const Node& n, Value& out) { time_part(ev, n, out, 3600000, 24); }
void fn_minute(Evaluator& ev, const Node& n, Value& out) { time_part(ev, n, out, 60000, 60); }
void fn_sec(Evaluator& ev, const Node& n, Value& out) { time_part(ev, n, out, 1000, 60); }

// ---- work areas ----

RecordSource* area_arg(Evaluator& ev, const Node& n) {
  WorkAreas* areas = ev.ctx().areas;
  if (n.count == 0) return areas != nullptr ? areas->current() : nullptr;
  const Value& a = ev.arg(n, 0);
  RecordSource* src = nullptr;
  if (a.type == Type::kCharacter) {
    std::string alias = upper_1250(ltrim(rtrim(a.text)));
    src = areas != nullptr ? areas->area(alias) : nullptr;
    if (src == nullptr) raise(kAliasNotFound, alias);
  } else if (a.type == Type::kNumeric) {
    src = areas != nullptr ? areas->area(static_cast<int>(a.number)) : nullptr;
  } else {
    bad_arg(n, "the work area must be an alias or a number");
  }
  return src;
}

void fn_deleted(Evaluator& ev, const Node& n, Value& out) {
  RecordSource* s = area_arg(ev, n);
  out.set_logical(s != nullptr && s->deleted());
}
void fn_recno(Evaluator& ev, const Node& n, Value& out) {
  RecordSource* s = area_arg(ev, n);
  out.set_number(s != nullptr ? static_cast<double>(s->recno()) : 0);
}
void fn_reccount(Evaluator& ev, const Node& n, Value& out) {
  RecordSource* s = area_arg(ev, n);
  out.set_number(s != nullptr ? static_cast<double>(s->reccount()) : 0);
}
void fn_eof(Evaluator& ev, const Node& n, Value& out) {
  RecordSource* s = area_arg(ev, n);
  out.set_logical(s != nullptr && s->eof());
}
void fn_bof(Evaluator& ev, const Node& n, Value& out) {
  RecordSource* s = area_arg(ev, n);
  out.set_logical(s != nullptr && s->bof());
}
void fn_found(Evaluator& ev, const Node& n, Value& out) {
  RecordSource* s = area_arg(ev, n);
  out.set_logical(s != nullptr && s->found());
}

constexpr int kMany = 255;

// Name, fewest and most arguments, function.
constexpr std::array kBuiltins = std::to_array<Builtin>({
    {"ABS", 1, 1, fn_abs},
    {"ALLTRIM", 1, 1, fn_alltrim},
    {"ASC", 1, 1, fn_asc},
    {"AT", 2, 3, fn_at},
    {"BETWEEN", 3, 3, fn_between},
    {"BOF", 0, 1, fn_bof},
    {"CEILING", 1, 1, fn_ceiling},
    {"CHR", 1, 1, fn_chr},
    {"CHRTRAN", 3, 3, fn_chrtran},
    {"CTOD", 1, 1, fn_ctod},
    {"DATE", 0, 3, fn_date},
    {"DATETIME", 0, 6, fn_datetime},
    {"DAY", 1, 1, fn_day},
    {"DELETED", 0, 1, fn_deleted},
    {"DOW", 1, 2, fn_dow},
    {"DTOC", 1, 2, fn_dtoc},
    {"DTOS", 1, 1, fn_dtos},
    {"DTOT", 1, 1, fn_dtot},
    {"EMPTY", 1, 1, fn_empty},
    {"EOF", 0, 1, fn_eof},
    {"EVL", 2, 2, fn_evl},
    {"FLOOR", 1, 1, fn_floor},
    {"FOUND", 0, 1, fn_found},
    {"GOMONTH", 2, 2, fn_gomonth},
    {"HOUR", 1, 1, fn_hour},
    {"IIF", 3, 3, fn_iif},
    {"INLIST", 2, kMany, fn_inlist},
    {"INT", 1, 1, fn_int},
    {"ISALPHA", 1, 1, fn_isalpha},
    {"ISDIGIT", 1, 1, fn_isdigit},
    {"ISLOWER", 1, 1, fn_islower},
    {"ISNULL", 1, 1, fn_isnull},
    {"ISUPPER", 1, 1, fn_isupper},
    {"LEFT", 2, 2, fn_left},
    {"LEN", 1, 1, fn_len},
    {"LOWER", 1, 1, fn_lower},
    {"LTRIM", 1, 1, fn_ltrim},
    {"MAX", 2, kMany, fn_max},
    {"MIN", 2, kMany, fn_min},
    {"MINUTE", 1, 1, fn_minute},
    {"MOD", 2, 2, fn_mod},
    {"MONTH", 1, 1, fn_month},
    {"NVL", 2, 2, fn_nvl},
    {"OCCURS", 2, 2, fn_occurs},
    {"PADC", 2, 3, fn_padc},
    {"PADL", 2, 3, fn_padl},
    {"PADR", 2, 3, fn_padr},
    {"RAT", 2, 3, fn_rat},
    {"RECCOUNT", 0, 1, fn_reccount},
    {"RECNO", 0, 1, fn_recno},
    {"REPLICATE", 2, 2, fn_replicate},
    {"RIGHT", 2, 2, fn_right},
    {"ROUND", 2, 2, fn_round},
    {"RTRIM", 1, 1, fn_rtrim},
    {"SEC", 1, 1, fn_sec},
    {"SIGN", 1, 1, fn_sign},
    {"SPACE", 1, 1, fn_space},
    {"SQRT", 1, 1, fn_sqrt},
    {"STR", 1, 3, fn_str},
    {"STRTRAN", 2, 5, fn_strtran},
    {"STUFF", 4, 4, fn_stuff},
    {"SUBSTR", 2, 3, fn_substr},
    {"TIME", 0, 1, fn_time},
    {"TRANSFORM", 1, 2, fn_transform},
    {"TRIM", 1, 1, fn_rtrim},
    {"TTOC", 1, 2, fn_ttoc},
    {"TTOD", 1, 1, fn_ttod},
    {"TYPE", 1, 1, fn_type},
    {"UPPER", 1, 1, fn_upper},
    {"VAL", 1, 1, fn_val},
    {"VARTYPE", 1, 2, fn_vartype},
    {"YEAR", 1, 1, fn_year},
});

}  // namespace

std::span<const Builtin> builtins() { return kBuiltins; }

const Builtin* find_builtin(std::string_view name) {
  for (const Builtin& b : kBuiltins)
    if (name == b.name) return &b;
  // A shortened name must be unambiguous: "DATE" is exact above, "DATET" finds DATETIME.
  if (name.size() < 4) return nullptr;
  const Builtin* hit = nullptr;
  for (const Builtin& b : kBuiltins)
    if (std::strncmp(b.name, name.data(), name.size()) == 0 && std::strlen(b.name) > name.size()) {
      if (hit != nullptr) return nullptr;
      hit = &b;
    }
  return hit;
}

int64_t now_ms(const Context& ctx) {
  if (ctx.clock) return ctx.clock();
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch()).count() % 1000;
  return julian_day(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) * kMsPerDay +
         (local.tm_hour * 3600LL + local.tm_min * 60 + local.tm_sec) * 1000 + ms;
}

}  // namespace zarn::expr
