// The commands of zarnadm. A command lives in its own .cpp and registers itself:
//
//   static const zarnadm::Registrar kOpen{"open", "open DIR ALIAS... | --all", run_open};
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zarnadm {

struct Args {
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> options;  // "--name value" and "--flag" ("")
  std::optional<std::string> option(const std::string& name) const;
  bool flag(const std::string& name) const { return option(name).has_value(); }
};

// Returns the exit status.
using CommandFunction = std::function<int(const Args& args)>;

struct Command {
  std::string name;
  std::string usage;
  std::vector<std::string> flags;  // options without a value
  CommandFunction run;
};

std::vector<Command>& commands();

struct Registrar {
  Registrar(std::string name, std::string usage, std::vector<std::string> flags, CommandFunction run);
};

// The session of an installation directory: its settings, its drives and paths.
void start_session(const std::string& dir);
// Prints one result line: fields joined by TAB.
void print_line(const std::vector<std::string>& fields);

}  // namespace zarnadm
