#include "runtime/disk/shell_path.h"

#include <cstring>

namespace runtime::disk {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Characters that Windows never allowed in a name; they cannot come from a real shell path, and
// refusing them keeps a path from meaning something else on the host.
bool valid_name(const std::string& name) {
  for (unsigned char c : name) {
    if (c < 32 || std::strchr("<>:\"|?*", c)) return false;
  }
  return true;
}

std::vector<std::string> split(const std::string& text, size_t from) {
  std::vector<std::string> parts;
  std::string part;
  for (size_t i = from; i < text.size(); ++i) {
    if (is_separator(text[i])) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += text[i];
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// Applies "." and ".." to base; false when ".." would climb above the root.
bool append_components(std::vector<std::string>& base, const std::vector<std::string>& parts) {
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (base.empty()) return false;
      base.pop_back();
      continue;
    }
    if (!valid_name(part)) return false;
    base.push_back(shell_upper(part));
  }
  return true;
}

}  // namespace

std::string shell_upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string ShellPath::text() const {
  std::string out = drive ? std::string(1, drive) + ":" : share;
  out += "\\";
  for (size_t i = 0; i < components.size(); ++i) {
    out += components[i];
    if (i + 1 < components.size() || trailing_separator) out += "\\";
  }
  return out;
}

std::optional<ShellPath> parse_shell_path(const std::string& text, const ShellLocation& here) {
  if (text.empty()) return std::nullopt;
  ShellPath path;
  path.trailing_separator = is_separator(text.back());
  size_t rest = 0;
  bool absolute = false;
  if (text.size() >= 2 && is_separator(text[0]) && is_separator(text[1])) {
    const std::vector<std::string> parts = split(text, 2);
    if (parts.size() < 2 || !valid_name(parts[0]) || !valid_name(parts[1])) return std::nullopt;
    path.share = "\\\\" + shell_upper(parts[0]) + "\\" + shell_upper(parts[1]);
    std::vector<std::string> below(parts.begin() + 2, parts.end());
    if (!append_components(path.components, below)) return std::nullopt;
    if (path.components.empty()) path.trailing_separator = true;
    return path;
  }
  if (text.size() >= 2 && text[1] == ':') {
    const char letter = shell_upper(text.substr(0, 1))[0];
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    path.drive = letter;
    rest = 2;
  } else {
    path.drive = here.drive;
  }
  absolute = rest < text.size() && is_separator(text[rest]);
  if (rest == text.size()) path.trailing_separator = true;  // "D:" names a directory
  // "D:NAME" is relative to D:'s current directory; only the current drive's is known here.
  if (!absolute && path.drive == here.drive) {
    if (!append_components(path.components, split(here.directory, 0))) return std::nullopt;
  }
  if (!append_components(path.components, split(text, rest))) return std::nullopt;
  if (path.components.empty()) path.trailing_separator = true;
  return path;
}

}  // namespace runtime::disk
