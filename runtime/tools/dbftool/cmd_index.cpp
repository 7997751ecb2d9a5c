// dbftool index FILE --tag NAME --key EXPR [--for EXPR] [--unique] [--descending]
//                    [--idx FILE.IDX]
// Makes (or rebuilds) a tag of the table's structural .cdx, or with --idx a single index file.
#include "runtime/error/runtime_error.h"
#include "runtime/index/table_indexes.h"
#include "runtime/tools/dbftool/command.h"
#include "runtime/tools/dbftool/record_json.h"

namespace dbftool {
namespace {

int run_index(Args& args) {
  auto table = open_for_writing(args.need(0, "FILE"));
  runtime::index::TagDefinition def;
  auto key = args.option("key");
  if (!key) throw runtime::RuntimeError(runtime::error::kInvalidArgument, "--key EXPR is missing");
  def.key = *key;
  def.filter = args.option("for").value_or("");
  def.unique = args.flag("unique");
  def.descending = args.flag("descending");
  auto idx = args.option("idx");
  auto tag = args.option("tag");
  if (!idx && !tag) throw runtime::RuntimeError(runtime::error::kInvalidArgument, "--tag NAME is missing");
  def.name = tag.value_or("");
  if (auto extra = args.unused(); !extra.empty())
    throw runtime::RuntimeError(runtime::error::kInvalidArgument, "unknown option " + extra.front());
  runtime::index::TableIndexes indexes(*table);
  if (idx) indexes.create_idx(*idx, def);
  else indexes.create_tag(def);
  return 0;
}

const Registrar kIndex{"index",
                       "index FILE --tag NAME --key EXPR [--for EXPR] [--unique] [--descending] "
                       "[--idx FILE.IDX]",
                       {"unique", "descending"},
                       run_index};

}  // namespace
}  // namespace dbftool
