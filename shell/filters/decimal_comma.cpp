#include "shell/filters/decimal_comma.h"

#include <cctype>

namespace zarn::filters {
namespace {

bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Whether the condition is one written with decimal commas at all: the test kept from the
// established rule.
bool uses_decimal_comma(std::string_view c) {
  size_t comma = c.find(','), equals = c.find('=');
  if (comma == std::string_view::npos || equals == std::string_view::npos || comma < equals)
    return false;
  size_t after = c.find_first_not_of(' ', equals + 1);
  return after != std::string_view::npos && digit(c[after]);
}

bool comparison(char c) { return c == '=' || c == '<' || c == '>' || c == '#'; }

// The end of a quoted text that opens at `at` (", ' or [), or the condition's end.
size_t after_quote(std::string_view c, size_t at) {
  char close = c[at] == '[' ? ']' : c[at];
  size_t end = c.find(close, at + 1);
  return end == std::string_view::npos ? c.size() : end + 1;
}

}  // namespace

std::string decimal_comma(std::string_view condition) {
  std::string out(condition);
  if (!uses_decimal_comma(condition)) return out;
  size_t i = 0;
  while (i < out.size()) {
    char ch = out[i];
    if (ch == '"' || ch == '\'' || ch == '[') {
      i = after_quote(out, i);
      continue;
    }
    if (!comparison(ch)) {
      ++i;
      continue;
    }
    while (i < out.size() && (comparison(out[i]) || out[i] == '!')) ++i;
    size_t j = out.find_first_not_of(' ', i);
    if (j != std::string::npos && (out[j] == '-' || out[j] == '+')) ++j;
    if (j == std::string::npos || j >= out.size() || !digit(out[j])) continue;
    while (j < out.size() && digit(out[j])) ++j;
    if (j + 1 < out.size() && out[j] == ',' && digit(out[j + 1])) out[j] = '.';
    i = j;
  }
  return out;
}

}  // namespace zarn::filters
