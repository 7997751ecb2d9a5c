#include "shell/print/acro_command.h"

#include <algorithm>
#include <cstdlib>

#include "shell/util/text.h"

namespace zarn::print {

namespace {

std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Words separated by blanks; a double-quoted part is one word without its quotes.
std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, have = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      have = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (have) words.push_back(word);
      word.clear();
      have = false;
    } else {
      word += c;
      have = true;
    }
  }
  if (have) words.push_back(word);
  return words;
}

// The number that starts right after `word` in the text, blanks skipped; 0 when none.
double number_after(const std::string& lower_text, std::string_view word) {
  size_t at = lower_text.find(word);
  if (at == std::string::npos) return 0;
  const char* start = lower_text.c_str() + at + word.size();
  while (*start == ' ') ++start;
  char* end = nullptr;
  double value = std::strtod(start, &end);
  return end == start ? 0 : value;
}

std::string file_name_of(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::string command_template(std::string_view file_text) {
  for (const std::string& line : lines_of(file_text))
    if (std::count(line.begin(), line.end(), '"') >= 2) return trim(line);
  return {};
}

std::string template_program(std::string_view tmpl) {
  size_t at = tmpl.find("%1");
  if (at == std::string_view::npos) return {};
  std::string program;
  for (char c : tmpl.substr(0, at))
    if (c != '"' && c != '\'') program += c;
  return trim(program);
}

std::string template_for(std::string_view program) { return "\"" + std::string(program) + "\" %1"; }

std::vector<std::string> viewer_arguments(std::string_view tmpl, int page, const std::string& document) {
  std::vector<std::string> args;
  if (page > 0) {
    args.push_back("/A");
    args.push_back("Page=" + std::to_string(page));
  }
  args.push_back(document);
  size_t at = tmpl.find("%1");
  if (at != std::string_view::npos)
    for (std::string& word : words_of(tmpl.substr(at + 2))) args.push_back(std::move(word));
  return args;
}

double viewer_version(std::string_view program) {
  std::string low = lower(program);
  std::string name = file_name_of(low);
  if (name == kOwnViewer || name.starts_with(std::string(kOwnViewer) + ".")) return kNewestVersion;
  if (low.find(" dc\\") != std::string::npos || low.find(" dc/") != std::string::npos) return kNewestVersion;
  if (double v = number_after(low, "reader"); v > 0) return v;
  return number_after(low, "acrobat");
}

}  // namespace zarn::print
