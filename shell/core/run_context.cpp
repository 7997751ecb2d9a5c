#include "shell/core/run_context.h"

#include "runtime/index/tag_set.h"
#include "shell/core/clock.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"

namespace zarn::core {
namespace {

expr::Context make_context() {
  expr::Context ctx;
  ctx.variables = &publics().vars;
  ctx.functions = &run_functions();
  ctx.procedures = &procedures().table();
  ctx.clock = [] { return now_ms(); };
  return ctx;
}

// The context and its work areas are made together, so that no expression of the run is
// evaluated without the areas.
struct Run {
  Run() { runtime::index::TagSet::set_default_context(&ctx); }
  expr::Context ctx = make_context();
  runtime::workarea::WorkAreas areas{ctx};
};

Run& run() {
  static Run r;
  return r;
}

}  // namespace

expr::Context& run_context() { return run().ctx; }

expr::FunctionRegistry& run_functions() {
  static expr::FunctionRegistry functions;
  return functions;
}

runtime::workarea::WorkAreas& work_areas() { return run().areas; }

void set_number_format(std::string_view version_text) {
  const bool comma = version_text.find(',') != std::string_view::npos;
  run_context().settings.point = comma ? ',' : '.';
  run_context().settings.separator = comma ? '.' : ',';
}

}  // namespace zarn::core
