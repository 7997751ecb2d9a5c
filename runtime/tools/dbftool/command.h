// The command table of dbftool. A command lives in its own .cpp and registers itself:
//
//   static const dbftool::Registrar kInfo{"info", "info FILE", {}, run_info};
//
// flags names the options of the command that take no value (e.g. "shared").
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "runtime/tools/dbftool/args.h"

namespace dbftool {

// Returns the exit status; failures throw runtime::RuntimeError (reported by main).
using CommandFunction = std::function<int(Args& args)>;

struct Command {
  std::string name;
  std::string usage;
  std::set<std::string> flags;
  CommandFunction run;
};

std::vector<Command>& commands();

struct Registrar {
  Registrar(std::string name, std::string usage, std::set<std::string> flags, CommandFunction run);
};

}  // namespace dbftool
