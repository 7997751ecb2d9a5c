// dbftool seek FILE --order TAG KEY [--index FILE.cdx] [--near] [--inexact]
// --index opens a compound index file that is not the table's structural one.
// Prints the record found as dump does and exits 0. When no key is equal it exits 1, printing
// nothing, or with --near the record the seek stopped at (the next key in the order), if any.
#include <cstdio>

#include "runtime/error/runtime_error.h"
#include "runtime/tools/dbftool/command.h"
#include "runtime/tools/dbftool/index_args.h"
#include "runtime/tools/dbftool/record_json.h"

namespace dbftool {
namespace {

int run_seek(Args& args) {
  auto table = open_for_reading(args.need(0, "FILE"));
  const std::string& key = args.need(1, "KEY");
  auto order = args.option("order");
  const std::string index_file = args.option("index").value_or("");
  if (!order) throw runtime::RuntimeError(runtime::error::kInvalidArgument, "--order TAG is missing");
  runtime::index::SeekOptions opts;
  opts.near = args.flag("near");
  opts.exact = !args.flag("inexact");
  if (auto extra = args.unused(); !extra.empty())
    throw runtime::RuntimeError(runtime::error::kInvalidArgument, "unknown option " + extra.front());
  auto indexes = indexes_in_order(*table, *order, index_file);
  bool found = indexes->seek(typed_key(*indexes, key), opts);
  if (found || (opts.near && !indexes->eof())) {
    std::string line = record_json(*table) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return found ? 0 : 1;
}

const Registrar kSeek{"seek", "seek FILE --order TAG KEY [--index FILE.cdx] [--near] [--inexact]",
                      {"near", "inexact"}, run_seek};

}  // namespace
}  // namespace dbftool
