#include "runtime/tools/dbftool/command.h"

namespace dbftool {

std::vector<Command>& commands() {
  static std::vector<Command> table;
  return table;
}

Registrar::Registrar(std::string name, std::string usage, std::set<std::string> flags,
                     CommandFunction run) {
  commands().push_back(
      Command{std::move(name), std::move(usage), std::move(flags), std::move(run)});
}

}  // namespace dbftool
