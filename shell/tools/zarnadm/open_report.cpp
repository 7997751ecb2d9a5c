#include "shell/tools/zarnadm/open_report.h"

#include "runtime/error/runtime_error.h"
#include "shell/core/session.h"

namespace zarnadm {

std::string outcome_text(const zarn::tables::OpenResult& r) {
  using zarn::tables::Outcome;
  switch (r.outcome) {
    case Outcome::kCreated: return "created";
    case Outcome::kOpened: return "opened";
    case Outcome::kUpgraded: return "upgraded";
    case Outcome::kMissing: return "missing";
    case Outcome::kFailed: break;
  }
  return "failed " + std::to_string(r.error);
}

std::string host_of(const std::string& shell_path) {
  if (shell_path.empty()) return {};
  try {
    return zarn::publics().disk().host_path(shell_path).string();
  } catch (const runtime::RuntimeError&) {
    return shell_path;
  }
}

}  // namespace zarnadm
