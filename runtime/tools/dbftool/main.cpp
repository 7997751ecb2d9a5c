// dbftool: a command-line tool over the run time's table engine. Errors are one line on
// standard error with the run-time error number; the exit status is then 1 (trylock: 2 when
// the table cannot be opened).
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "runtime/error/runtime_error.h"
#include "runtime/tools/dbftool/command.h"

namespace {

void usage() {
  std::vector<dbftool::Command> sorted = dbftool::commands();
  std::sort(sorted.begin(), sorted.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  std::fprintf(stderr, "usage: dbftool COMMAND ARGS...\n");
  for (const auto& c : sorted) std::fprintf(stderr, "  dbftool %s\n", c.usage.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    usage();
    return 1;
  }
  std::string name = argv[1];
  for (const auto& command : dbftool::commands()) {
    if (command.name != name) continue;
    try {
      dbftool::Args args(std::vector<std::string>(argv + 2, argv + argc), command.flags);
      return command.run(args);
    } catch (const runtime::RuntimeError& e) {
      std::fprintf(stderr, "dbftool: %s\n", e.what());
      return 1;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "dbftool: %s\n", e.what());
      return 1;
    }
  }
  std::fprintf(stderr, "dbftool: unknown command \"%s\"\n", name.c_str());
  usage();
  return 1;
}
