// dbftool reindex FILE [--index FILE.IDX|FILE.CDX]: rebuilds every tag of the structural index
// file (and of the further index file named) from the tags' definitions, each file into a new
// one that replaces it once whole; the table is opened exclusively.
#include "runtime/error/runtime_error.h"
#include "runtime/index/table_indexes.h"
#include "runtime/tools/dbftool/command.h"
#include "runtime/tools/dbftool/record_json.h"

namespace dbftool {
namespace {

int run_reindex(Args& args) {
  auto table = open_for_writing(args.need(0, "FILE"));
  auto extra_index = args.option("index");
  if (auto extra = args.unused(); !extra.empty())
    throw runtime::RuntimeError(runtime::error::kInvalidArgument, "unknown option " + extra.front());
  runtime::index::TableIndexes indexes(*table);
  if (extra_index) indexes.open_index(*extra_index);
  if (indexes.open_files().empty())
    throw runtime::RuntimeError(runtime::error::kFileNotFound, indexes.structural_path());
  indexes.reindex();
  return 0;
}

const Registrar kReindex{"reindex", "reindex FILE [--index FILE.IDX]", {}, run_reindex};

}  // namespace
}  // namespace dbftool
