#include "shell/core/run_context.h"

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

}  // namespace

runtime::workarea::WorkAreas& work_areas() {
  static const expr::Context base = make_context();
  static runtime::workarea::WorkAreas areas(&base);
  return areas;
}

expr::Context& run_context() { return work_areas().context(); }

expr::FunctionRegistry& run_functions() {
  static expr::FunctionRegistry functions;
  return functions;
}

void set_number_format(std::string_view version_text) {
  const bool comma = version_text.find(',') != std::string_view::npos;
  run_context().settings.point = comma ? ',' : '.';
  run_context().settings.separator = comma ? '.' : ',';
}

}  // namespace zarn::core
