// Arguments of one dbftool command: positional words and --options (with or without a value).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dbftool {

class Args {
 public:
  // flags: options that take no value (e.g. --shared); every other --name takes the next word.
  Args(std::vector<std::string> words, std::set<std::string> flags);

  const std::vector<std::string>& positional() const { return positional_; }
  // The n-th positional word (error 11 naming what is missing).
  const std::string& need(size_t n, const char* what) const;
  bool flag(const std::string& name) const;
  std::optional<std::string> option(const std::string& name) const;
  long long integer(const std::string& name, long long fallback) const;
  // Options not asked for so far, for commands that reject unknown ones.
  std::vector<std::string> unused() const;

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::string> options_;
  std::set<std::string> flags_set_;
  mutable std::set<std::string> asked_;
};

long long parse_integer(const std::string& text, const std::string& what);

}  // namespace dbftool
