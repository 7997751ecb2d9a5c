#include "shell/tools/zarnpdf/viewer_arguments.h"

#include <cstdlib>
#include <stdexcept>
#include <strings.h>

namespace zarnpdf {

namespace {

bool same_word(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

int page_number(const std::string& text) {
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 1 || value > 999999)
    throw std::invalid_argument("\"" + text + "\" nie je číslo strany");
  return static_cast<int>(value);
}

// "page=3&zoom=100": the page of the last "page" parameter, or 1.
int page_of(const std::string& parameters) {
  int page = 1;
  size_t start = 0;
  while (start <= parameters.size()) {
    size_t end = parameters.find('&', start);
    if (end == std::string::npos) end = parameters.size();
    std::string item = parameters.substr(start, end - start);
    size_t eq = item.find('=');
    if (eq != std::string::npos && same_word(item.substr(0, eq), "page")) page = page_number(item.substr(eq + 1));
    start = end + 1;
  }
  return page;
}

}  // namespace

ViewerArguments parse_viewer_arguments(const std::vector<std::string>& args) {
  ViewerArguments a;
  bool have_file = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (same_word(args[i], "/A")) {
      if (i + 1 >= args.size()) throw std::invalid_argument("za /A chýbajú parametre");
      a.page = page_of(args[++i]);
    } else if (have_file) {
      throw std::invalid_argument("druhý súbor \"" + args[i] + "\"");
    } else {
      a.file = args[i];
      have_file = true;
    }
  }
  if (!have_file || a.file.empty()) throw std::invalid_argument("chýba súbor PDF");
  return a;
}

}  // namespace zarnpdf
