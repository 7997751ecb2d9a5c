// zarnadm reindex DIR [ALIAS...]
// Rebuilds the index files of the tables (every table of the catalogue that has one, by
// default), each while the table is claimed exclusively: opened exclusively through the opener,
// or, when its index file is too damaged to open, claimed while the file is deleted and built
// anew. A line per table: alias, "reindexed" or what kept it from it, the index file's host path.
// Exit status 1 when any table was left as it was.
#include <stdexcept>
#include <cstdio>

#include "runtime/disk/exclusive_claim.h"
#include "runtime/disk/host_path.h"
#include "runtime/error/runtime_error.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/tables/catalogue.h"
#include "shell/tables/maintenance_session.h"
#include "shell/tables/opener.h"
#include "shell/tables/opener_state.h"
#include "shell/tools/zarnadm/command.h"
#include "shell/tools/zarnadm/open_report.h"

namespace zarnadm {
namespace {

bool refused_claim(int error) {
  return error == runtime::error::kAccessDenied || error == runtime::error::kFileInUse ||
         error == runtime::error::kFileInUseByAnother;
}

// Opens the table exclusively without creating it.
zarn::tables::OpenResult open_exclusively(const std::string& alias) {
  zarn::tables::set_exist_f(false);
  return zarn::tables::zarn_ot_(alias, /*ex=*/true);
}

// The index file could not be opened: it is deleted and built anew while the table is claimed.
zarn::tables::OpenResult rebuild_from_nothing(const std::string& alias, const zarn::tables::OpenResult& failed) {
  const std::string table = host_of(failed.path);
  auto claim = runtime::disk::claim_exclusively(table);
  if (!failed.index_path.empty()) runtime::disk::remove_file(host_of(failed.index_path));
  return open_exclusively(alias);
}

int run_reindex(const Args& args) {
  if (args.positional.empty()) throw std::runtime_error("reindex DIR [ALIAS...]");
  start_session(args.positional[0]);
  zarn::tables::enter_company(args.option("company").value_or("FIRMA"), args.option("work").value_or("WORK"));
  std::vector<std::string> aliases(args.positional.begin() + 1, args.positional.end());
  if (aliases.empty())
    for (const auto& def : zarn::tables::catalogue())
      if (!def.index_file.empty()) aliases.emplace_back(def.alias);

  int status = 0;
  for (const std::string& alias : aliases) {
    zarn::tables::OpenResult r = open_exclusively(alias);
    if (r.outcome == zarn::tables::Outcome::kOpened) {
      zarn::core::work_areas().find(alias)->indexes().reindex();
    } else if (r.outcome == zarn::tables::Outcome::kFailed && !refused_claim(r.error) && !r.index_path.empty()) {
      try {
        r = rebuild_from_nothing(alias, r);
      } catch (const runtime::RuntimeError& e) {
        r.error = e.number();
      }
    }
    const bool done = r.open();
    if (!done && refused_claim(r.error))
      std::fprintf(stderr, "zarnadm: %s is open elsewhere; its index file is left as it was\n", alias.c_str());
    print_line({alias, done ? "reindexed" : outcome_text(r), host_of(r.index_path.empty() ? r.path : r.index_path)});
    if (!done) status = 1;
    zarn::tables::close_table(alias);
  }
  return status;
}

const Registrar kReindex{"reindex", "reindex DIR [ALIAS...]", {}, run_reindex};

}  // namespace
}  // namespace zarnadm
