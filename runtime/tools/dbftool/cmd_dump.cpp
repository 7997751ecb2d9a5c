// dbftool dump FILE [scan options]: one JSON object per record.
#include <cstdio>

#include "runtime/error/runtime_error.h"
#include "runtime/tools/dbftool/command.h"
#include "runtime/tools/dbftool/record_json.h"
#include "runtime/tools/dbftool/scan.h"

namespace dbftool {
namespace {

int run_dump(Args& args) {
  auto table = open_for_reading(args.need(0, "FILE"));
  Scan scan;
  for (const auto& option : scan_options())
    if (auto value = args.option(option.name)) option.apply(*value, *table, scan);
  if (auto extra = args.unused(); !extra.empty())
    throw runtime::RuntimeError(runtime::error::kInvalidArgument, "unknown option " + extra.front());
  std::string line;
  scan.run(*table, [&]() {
    line = record_json(*table);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  });
  return 0;
}

const Registrar kDump{"dump", "dump FILE", {}, run_dump};

}  // namespace
}  // namespace dbftool
