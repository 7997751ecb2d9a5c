#include "runtime/expr/number_text.h"

#include <cctype>
#include <cstdint>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/expr/date_text.h"
#include "runtime/expr/text.h"

namespace zarn::expr {
namespace {

// Fixed notation with `decimals` places of a value already rounded, with the given point.
std::string fixed(double x, int decimals, char point) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
  std::string r(buf);
  if (point != '.')
    for (char& c : r)
      if (c == '.') c = point;
  if (r[0] == '-' && r.find_first_not_of("-0.,") == std::string::npos) r.erase(0, 1);  // no "-0.00"
  return r;
}

// A currency amount with its four places, exact.
std::string currency_text(int64_t units, char point) {
  std::string r = runtime::dbf::units_text(units, 4);
  if (point != '.') r[r.size() - 5] = point;
  return r;
}

}  // namespace

double round_half_away(double x, int decimals) {
  if (!std::isfinite(x)) return x;
  double p = std::pow(10.0, decimals);
  double scaled = x * p;
  if (std::fabs(scaled) >= 1e16) return x;
  double whole = std::trunc(scaled), frac = std::fabs(scaled - whole);
  double r = std::round(scaled);
  double tolerance = std::fabs(scaled) * 4 * DBL_EPSILON;
  if (tolerance < 0.25 && frac < 0.5 && 0.5 - frac <= tolerance) r = whole + std::copysign(1.0, scaled);
  return r / p;
}

std::string str_number(double x, int width, int decimals, char point) {
  if (decimals < 0) decimals = 0;
  for (int d = decimals; d >= 0; --d) {
    std::string t = fixed(round_half_away(x, d), d, point);
    if (static_cast<int>(t.size()) <= width) return std::string(width - t.size(), ' ') + t;
  }
  return std::string(width, '*');
}

std::string str_currency(int64_t units, int width, int decimals, char point) {
  runtime::dbf::Decimal amount = *runtime::dbf::parse_decimal(runtime::dbf::units_text(units, 4));
  std::string out(static_cast<size_t>(width), ' ');
  for (int d = decimals; d >= 0; --d) {
    if (!runtime::dbf::format_decimal(amount, width, d, out.data())) continue;
    if (point != '.')
      for (char& c : out)
        if (c == '.') c = point;
    return out;
  }
  return std::string(static_cast<size_t>(width), '*');
}

double val_text(std::string_view s, char point) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  std::string norm;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) norm += s[i++];
  bool digits = false, seen_point = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      norm += c;
      digits = true;
    } else if (c == point && !seen_point) {
      norm += '.';
      seen_point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  if (i + 1 < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    std::string exp = "e";
    if (s[j] == '-' || s[j] == '+') exp += s[j++];
    size_t start = j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) exp += s[j++];
    if (j > start) norm += exp;
  }
  return std::strtod(norm.c_str(), nullptr);
}

std::string plain_number(double x, char point) {
  for (int d = 0; d <= 10; ++d) {
    double r = round_half_away(x, d);
    if (std::fabs(r - x) <= std::fabs(x) * 1e-13 || d == 10) return fixed(r, d, point);
  }
  return fixed(x, 10, point);
}

namespace {

struct Picture {
  std::string functions;  // letters after "@", upper case
  std::string mask;
};

Picture split_picture(std::string_view pic) {
  Picture p;
  if (!pic.empty() && pic[0] == '@') {
    size_t end = pic.find(' ');
    std::string_view f = pic.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
    for (char c : f) p.functions += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (end != std::string_view::npos) p.mask = std::string(pic.substr(end + 1));
  } else {
    p.mask = std::string(pic);
  }
  return p;
}

bool has(const Picture& p, char f) { return p.functions.find(f) != std::string::npos; }

std::string number_mask(double x, const Picture& p, const Settings& s) {
  const std::string& m = p.mask;
  size_t dot = m.find('.');
  int decimals = 0, whole = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    bool digit = m[i] == '9' || m[i] == '#';
    if (!digit) continue;
    if (dot != std::string::npos && i > dot) ++decimals;
    else ++whole;
  }
  bool negative = x < 0 && round_half_away(x, decimals) != 0;
  bool parens = has(p, '(') && negative;
  std::string digits = fixed(std::fabs(round_half_away(x, decimals)), decimals, '.');
  std::string int_digits = digits.substr(0, digits.find('.'));
  std::string frac = decimals > 0 ? digits.substr(digits.find('.') + 1) : "";
  int need = static_cast<int>(int_digits.size()) + (negative && !parens ? 1 : 0);
  if (need > whole) return std::string(m.size(), '*');

  std::string out(m.size(), ' ');
  // Whole part, right to left from the point (or the end).
  size_t stop = dot == std::string::npos ? m.size() : dot;
  int k = static_cast<int>(int_digits.size()) - 1;
  bool sign_done = !negative || parens;
  for (size_t j = stop; j-- > 0;) {
    char c = m[j];
    if (c == '9' || c == '#') {
      if (k >= 0) out[j] = int_digits[static_cast<size_t>(k--)];
      else if (!sign_done) {
        out[j] = '-';
        sign_done = true;
      } else if (has(p, 'L')) {
        out[j] = '0';
      }
    } else if (c == ',') {
      if (k >= 0 || has(p, 'L')) out[j] = s.separator;
    } else {
      out[j] = c;
    }
  }
  if (dot != std::string::npos) {
    out[dot] = s.point;
    size_t f = 0;
    for (size_t j = dot + 1; j < m.size(); ++j) {
      char c = m[j];
      if (c == '9' || c == '#') out[j] = f < frac.size() ? frac[f++] : '0';
      else out[j] = c == ',' ? s.separator : c;
    }
  }
  if (parens) out = "(" + out + ")";
  return out;
}

// With @R the mask's literals are inserted between the text's characters; without it they
// stand in place of the character at their position.
std::string text_mask(const std::string& t, const Picture& p) {
  const bool insert = has(p, 'R');
  std::string out;
  size_t k = 0;
  for (char c : p.mask) {
    switch (c) {
      case 'X': case '9': case '#': case 'A': case 'N': case 'L': case 'Y':
        out += k < t.size() ? t[k++] : ' ';
        break;
      case '!':
        out += k < t.size() ? upper_1250(t[k++]) : ' ';
        break;
      default:
        out += c;
        if (!insert) ++k;
    }
  }
  return out;
}

}  // namespace

std::string transform(const Value& v, std::string_view picture, const Settings& s) {
  if (v.null) return ".NULL.";
  Picture p = split_picture(picture);
  std::string r;
  switch (v.type) {
    case Type::kNumeric:
      if (has(p, 'Z') && v.number == 0) {
        r = std::string(p.mask.empty() ? 0 : p.mask.size(), ' ');
        break;
      }
      if (!p.mask.empty()) r = number_mask(v.number, p, s);
      else if (v.currency) r = currency_text(v.units, s.point);
      else if (v.decimals >= 0) r = fixed(round_half_away(v.number, v.decimals), v.decimals, s.point);
      else r = plain_number(v.number, s.point);
      if (has(p, 'B')) {
        size_t lead = r.find_first_not_of(' ');
        if (lead != std::string::npos && lead > 0) r = r.substr(lead) + std::string(lead, ' ');
      }
      break;
    case Type::kCharacter:
      r = p.mask.empty() ? v.text : text_mask(v.text, p);
      if (has(p, '!')) r = upper_1250(r);
      break;
    case Type::kDate: {
      Settings ds = s;
      if (has(p, 'E')) ds.date_mark = '/';
      r = date_to_text(v.stamp, ds);
      break;
    }
    case Type::kDateTime: r = datetime_to_text(v.stamp, s); break;
    case Type::kLogical: r = v.logical ? ".T." : ".F."; break;
  }
  return r;
}

}  // namespace zarn::expr
