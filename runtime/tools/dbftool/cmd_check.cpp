// dbftool check FILE [--index FILE.IDX|FILE.CDX]: the integrity check of the table, its memo
// file and its indexes (the structural one and the one named); one line per problem, exit 1
// when there is any.
#include <cstdio>

#include "runtime/dbf/check.h"
#include "runtime/error/runtime_error.h"
#include "runtime/index/table_indexes.h"
#include "runtime/tools/dbftool/command.h"
#include "runtime/tools/dbftool/record_json.h"

namespace dbftool {
namespace {

// Every tag walked and compared with the records; an index that does not even open is one
// problem.
std::vector<std::string> index_problems(const std::string& path, const std::optional<std::string>& extra) {
  auto table = open_for_reading(path);
  try {
    runtime::index::TableIndexes indexes(*table);
    if (extra) indexes.open_index(*extra);
    return runtime::index::tag_problems(indexes.tag_set());
  } catch (const runtime::RuntimeError& e) {
    return {e.what()};
  }
}

int run_check(Args& args) {
  const std::string& path = args.need(0, "FILE");
  auto extra = args.option("index");
  if (auto unknown = args.unused(); !unknown.empty())
    throw runtime::RuntimeError(runtime::error::kInvalidArgument, "unknown option " + unknown.front());
  auto problems = runtime::dbf::check_table(path);
  if (problems.empty()) problems = index_problems(path, extra);
  for (const auto& p : problems) std::printf("%s\n", p.c_str());
  return problems.empty() ? 0 : 1;
}

const Registrar kCheck{"check", "check FILE [--index FILE.IDX]", {}, run_check};

}  // namespace
}  // namespace dbftool
