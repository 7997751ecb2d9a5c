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

expr::Context& run_context() {
  static expr::Context ctx = make_context();
  return ctx;
}

expr::FunctionRegistry& run_functions() {
  static expr::FunctionRegistry functions;
  return functions;
}

void set_work_areas(expr::WorkAreas* areas) { run_context().areas = areas; }

void set_number_format(std::string_view version_text) {
  const bool comma = version_text.find(',') != std::string_view::npos;
  run_context().settings.point = comma ? ',' : '.';
  run_context().settings.separator = comma ? '.' : ',';
}

}  // namespace zarn::core
