#include "shell/print/acro_scope.h"

#include <array>
#include <vector>

#include "shell/core/session.h"
#include "shell/print/acro_command.h"
#include "shell/util/text.h"

namespace zarn::print {

namespace {

constexpr std::array kScopeOrder = {3, 2, 1};

std::string with_slash(std::string dir) {
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  return dir;
}

// Components of a path with either separator, "." left out and ".." taking one back.
std::vector<std::string> components(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  auto flush = [&] {
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(upper(part));
    }
    part.clear();
  };
  for (char c : path) {
    if (c == '\\' || c == '/') flush();
    else part += c;
  }
  flush();
  return parts;
}

}  // namespace

std::string scope_directory(int scope) {
  Session& s = publics();
  switch (scope) {
    case 2: return with_slash(s.pathik(3));
    case 1: return with_slash(s.pathik(0));
    default: return with_slash(s.pathik(4));
  }
}

std::string find_command_file() {
  Session& s = publics();
  if (const expr::Variable* acro = s.vars.find("acro"); acro && acro->value.type == expr::Type::kCharacter)
    return trim(acro->value.text);
  for (int scope : kScopeOrder) {
    std::string dir = scope_directory(scope);
    if (dir.size() > 1 && s.disk().exists(dir + std::string(kCommandFile))) return dir + std::string(kCommandFile);
  }
  return {};
}

std::string base_directory() {
  std::vector<std::string> parts = components(publics().pathik(7));
  if (parts.size() > 1) parts.pop_back();
  std::string dir;
  for (const std::string& p : parts) dir += p + "\\";
  return dir;
}

bool inside_directory(const std::string& path, const std::string& directory) {
  std::vector<std::string> inner = components(path), outer = components(directory);
  if (outer.empty() || inner.size() <= outer.size()) return false;
  for (size_t i = 0; i < outer.size(); ++i)
    if (inner[i] != outer[i]) return false;
  return true;
}

}  // namespace zarn::print
