// dbftool repair FILE [--codepage N]: the header repair without asking. Prints each change;
// exit 0 when the header is repaired (or was sound), 1 when the repair is refused (the table
// is open elsewhere, or the file has no header to repair).
#include <cstdio>

#include "runtime/dbf/codepage.h"
#include "runtime/dbf/header_repair.h"
#include "runtime/error/runtime_error.h"
#include "runtime/tools/dbftool/command.h"

namespace dbftool {
namespace {

int run_repair(Args& args) {
  const std::string& path = args.need(0, "FILE");
  runtime::dbf::RepairOptions options;
  if (auto cp = args.option("codepage")) {
    options.code_page_mark = runtime::dbf::mark_of_code_page(static_cast<int>(parse_integer(*cp, "codepage")));
    if (options.code_page_mark == 0)
      throw runtime::RuntimeError(runtime::error::kInvalidArgument, "code page " + *cp);
  }
  auto changes = runtime::dbf::repair_header(path, options);
  for (const auto& change : changes) std::printf("%s: %s\n", path.c_str(), change.c_str());
  if (changes.empty()) std::printf("%s: nothing to repair\n", path.c_str());
  return 0;
}

const Registrar kRepair{"repair", "repair FILE [--codepage N]", {}, run_repair};

}  // namespace
}  // namespace dbftool
