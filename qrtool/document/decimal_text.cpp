#include "qrtool/document/decimal_text.h"

#include <cstdio>
#include <cstdlib>

std::string decimal_text(double value) {
  char hint[64];
  int n = std::snprintf(hint, sizeof hint, "%.8f", value);
  std::string text;
  if (n < 0) return text;
  if (static_cast<size_t>(n) < sizeof hint) {
    text.assign(hint, n);
  } else {
    // Large magnitudes print every integer digit: 1e300 needs over three hundred characters.
    text.resize(static_cast<size_t>(n) + 1);
    std::snprintf(text.data(), text.size(), "%.8f", value);
    text.resize(static_cast<size_t>(n));
  }
  const size_t comma = text.rfind(',');
  if (comma != std::string::npos) text[comma] = '.';
  // "inf" and "nan" have no point and keep every character.
  if (text.find('.') == std::string::npos) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

bool read_decimal(const char* text, double* value) {
  char* end = nullptr;
  *value = std::strtod(text, &end);
  if (*end == '\0') return true;
  std::string copy = text;
  const size_t dot = copy.rfind('.');
  if (dot == std::string::npos) return false;
  copy[dot] = ',';
  *value = std::strtod(copy.c_str(), &end);
  return *end == '\0';
}
