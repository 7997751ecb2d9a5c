#include "runtime/error/runtime_error.h"

#include <cctype>

namespace runtime {

namespace {

constexpr std::string_view kPlace = "{}";

std::string compose(int number, const std::string& text, const std::string& detail) {
  std::string what = "error " + std::to_string(number) + ": " + text;
  if (!detail.empty()) {
    what += " (";
    what += detail;
    what += ')';
  }
  return what;
}

}  // namespace

std::string error_text(int number, const std::string& name) {
  const error::ErrorInfo* info = error::find(number);
  if (info == nullptr) return "Error " + std::to_string(number) + ".";
  std::string text(info->text);
  size_t at = text.find(kPlace);
  if (at == std::string::npos) return text;
  if (!name.empty()) return text.replace(at, kPlace.size(), name);
  // Leave out "'{}' " with its quotes and the blank after it.
  size_t from = at > 0 && text[at - 1] == '\'' ? at - 1 : at;
  size_t to = at + kPlace.size();
  if (to < text.size() && text[to] == '\'') ++to;
  if (to < text.size() && text[to] == ' ') ++to;
  text.erase(from, to - from);
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

RuntimeError::RuntimeError(int number, std::string detail, std::string name)
    : RuntimeError(number, std::move(detail), name, error_text(number, name)) {}

RuntimeError::RuntimeError(int number, std::string detail, std::string name, std::string text)
    : std::runtime_error(compose(number, text, detail)),
      number_(number),
      detail_(std::move(detail)),
      name_(std::move(name)),
      text_(std::move(text)) {}

}  // namespace runtime
