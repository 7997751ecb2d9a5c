#include "runtime/ui/picture.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/expr/text.h"

namespace zarn::ui {
namespace {

bool mask_char(char m) { return m == '9' || m == 'X' || m == '!'; }

}  // namespace

Picture::Picture(std::string mask) : mask_(std::move(mask)) {}

bool Picture::editable(int pos) const {
  return pos >= 0 && pos < size() && mask_char(mask_[static_cast<size_t>(pos)]);
}

std::optional<char> Picture::accept(int pos, char c) const {
  if (!editable(pos)) return std::nullopt;
  switch (mask_[static_cast<size_t>(pos)]) {
    case '9':
      if (std::isdigit(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '+') return c;
      return std::nullopt;
    case '!': return expr::upper_1250(c);
    default: return c;
  }
}

int Picture::next_editable(int pos) const {
  for (int p = std::max(pos, 0); p < size(); ++p)
    if (editable(p)) return p;
  return -1;
}

int Picture::previous_editable(int pos) const {
  for (int p = std::min(pos, size() - 1); p >= 0; --p)
    if (editable(p)) return p;
  return -1;
}

std::string Picture::blank() const {
  std::string out = mask_;
  for (int p = 0; p < size(); ++p)
    if (editable(p) || mask_[static_cast<size_t>(p)] == ',') out[static_cast<size_t>(p)] = ' ';
  return out;
}

std::string Picture::shown_text(std::string_view stored) const {
  std::string out = mask_;
  size_t i = 0;
  for (int p = 0; p < size(); ++p) {
    if (!editable(p)) continue;
    char c = i < stored.size() ? stored[i] : ' ';
    ++i;
    out[static_cast<size_t>(p)] = accept(p, c).value_or(' ');
  }
  return out;
}

std::string Picture::stored_text(std::string_view shown) const {
  std::string out;
  for (int p = 0; p < size() && p < static_cast<int>(shown.size()); ++p)
    if (editable(p)) out += shown[static_cast<size_t>(p)];
  return out;
}

std::string Picture::shown_number(double value) const {
  int dot = point();
  int decimals = 0, digits = 0;
  for (int p = 0; p < size(); ++p) {
    if (mask_[static_cast<size_t>(p)] != '9') continue;
    if (dot >= 0 && p > dot) ++decimals;
    else ++digits;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
  std::string text = buf;
  std::string whole = text.substr(0, text.find('.'));
  std::string frac = decimals > 0 ? text.substr(text.find('.') + 1) : std::string();
  bool negative = value < 0 && std::strtod(buf, nullptr) != 0;
  if (whole == "0" && decimals > 0) whole = "0";
  if (negative) whole = "-" + whole;
  // Too wide for the mask: every digit position shows "*", as the run time shows an overflow.
  if (static_cast<int>(whole.size()) > digits) {
    std::string out = mask_;
    for (char& c : out)
      if (c == '9' || c == ',') c = '*';
    return out;
  }
  std::string out = mask_;
  int w = static_cast<int>(whole.size()) - 1;
  int last_int = dot >= 0 ? dot - 1 : size() - 1;
  for (int p = last_int; p >= 0; --p) {
    char& o = out[static_cast<size_t>(p)];
    if (mask_[static_cast<size_t>(p)] == '9') o = w >= 0 ? whole[static_cast<size_t>(w--)] : ' ';
    else if (mask_[static_cast<size_t>(p)] == ',') o = w >= 0 && whole[static_cast<size_t>(w)] != '-' ? ',' : ' ';
  }
  size_t f = 0;
  for (int p = dot + 1; dot >= 0 && p < size(); ++p)
    if (mask_[static_cast<size_t>(p)] == '9') out[static_cast<size_t>(p)] = f < frac.size() ? frac[f++] : '0';
  return out;
}

std::optional<double> Picture::number(std::string_view shown) const {
  std::string digits;
  for (int p = 0; p < static_cast<int>(shown.size()); ++p) {
    char c = shown[static_cast<size_t>(p)];
    char m = p < size() ? mask_[static_cast<size_t>(p)] : 'X';
    if (c == ' ' || m == ',') continue;
    if (m == '.' || c == '.') {
      digits += '.';
      continue;
    }
    if (m != '9') continue;
    digits += c;
  }
  if (digits.empty() || digits == ".") return 0.0;
  char* end = nullptr;
  double v = std::strtod(digits.c_str(), &end);
  if (end != digits.c_str() + digits.size()) return std::nullopt;
  return v;
}

}  // namespace zarn::ui
