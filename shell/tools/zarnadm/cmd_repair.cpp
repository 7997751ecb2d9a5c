// zarnadm repair FILE [--codepage 1250|852|895]
// Repairs the header of the table at the host path FILE without asking: the record count that
// the file size gives, garbage after the last record cut off, a missing code page mark (1250
// unless --codepage says otherwise) and table type. Prints what it changed, a line each; exit
// status 0 when the header is sound afterwards, 1 when the repair was refused.
#include <stdexcept>
#include <cstdio>

#include "shell/tables/header_repair_dialog.h"
#include "shell/tools/zarnadm/command.h"

namespace zarnadm {
namespace {

constexpr int kRepair = 6;  // the repair question answered "Áno"

int run_repair(const Args& args) {
  if (args.positional.size() != 1) throw std::runtime_error("repair FILE");
  const int code_page = std::stoi(args.option("codepage").value_or("1250"));
  const auto outcome = zarn::tables::repair_header(args.positional[0], code_page,
                                                   [](const runtime::dbf::HeaderState&) { return kRepair; });
  if (outcome.refused) {
    std::fprintf(stderr, "zarnadm: repair refused (error %d): %s\n", outcome.error, outcome.reason.c_str());
    return 1;
  }
  for (const std::string& change : outcome.changes) print_line({change});
  if (outcome.changes.empty()) print_line({"nothing to repair"});
  return 0;
}

const Registrar kRepairCommand{"repair", "repair FILE [--codepage 1250|852|895]", {}, run_repair};

}  // namespace
}  // namespace zarnadm
