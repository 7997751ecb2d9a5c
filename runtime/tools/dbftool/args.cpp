#include "runtime/tools/dbftool/args.h"

#include <cerrno>
#include <cstdlib>

#include "runtime/error/runtime_error.h"

namespace dbftool {

using runtime::RuntimeError;

Args::Args(std::vector<std::string> words, std::set<std::string> flags) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.size() > 2 && w.compare(0, 2, "--") == 0) {
      std::string name = w.substr(2);
      size_t eq = name.find('=');
      if (eq != std::string::npos) {
        options_[name.substr(0, eq)] = name.substr(eq + 1);
      } else if (flags.count(name)) {
        flags_set_.insert(name);
      } else {
        if (i + 1 >= words.size())
          throw RuntimeError(runtime::error::kInvalidArgument, "option --" + name + " needs a value");
        options_[name] = words[++i];
      }
    } else {
      positional_.push_back(w);
    }
  }
}

const std::string& Args::need(size_t n, const char* what) const {
  if (n >= positional_.size())
    throw RuntimeError(runtime::error::kInvalidArgument, std::string("missing ") + what);
  return positional_[n];
}

bool Args::flag(const std::string& name) const {
  asked_.insert(name);
  return flags_set_.count(name) > 0;
}

std::optional<std::string> Args::option(const std::string& name) const {
  asked_.insert(name);
  auto it = options_.find(name);
  if (it == options_.end()) return std::nullopt;
  return it->second;
}

long long Args::integer(const std::string& name, long long fallback) const {
  auto v = option(name);
  return v ? parse_integer(*v, "--" + name) : fallback;
}

std::vector<std::string> Args::unused() const {
  std::vector<std::string> out;
  for (const auto& [name, value] : options_)
    if (!asked_.count(name)) out.push_back("--" + name);
  for (const auto& name : flags_set_)
    if (!asked_.count(name)) out.push_back("--" + name);
  return out;
}

long long parse_integer(const std::string& text, const std::string& what) {
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0)
    throw RuntimeError(runtime::error::kInvalidArgument, what + " must be a whole number: \"" + text + "\"");
  return v;
}

}  // namespace dbftool
