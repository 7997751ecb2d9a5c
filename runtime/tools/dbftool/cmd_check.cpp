// dbftool check FILE: the integrity check; one line per problem, exit 1 when there is any.
#include <cstdio>

#include "runtime/dbf/check.h"
#include "runtime/tools/dbftool/command.h"

namespace dbftool {
namespace {

int run_check(Args& args) {
  auto problems = runtime::dbf::check_table(args.need(0, "FILE"));
  for (const auto& p : problems) std::printf("%s\n", p.c_str());
  return problems.empty() ? 0 : 1;
}

const Registrar kCheck{"check", "check FILE", {}, run_check};

}  // namespace
}  // namespace dbftool
