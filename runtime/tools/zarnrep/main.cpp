// zarnrep: the report writer from the command line, for batch printing and tests. The total
// page count (pocet_stran, _PAGETOTAL) comes from a dry run before the output. Exit status 0 on
// success; otherwise 1 with one line "zarnrep: error N: text" on standard error.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "arguments.h"
#include "runtime/error/runtime_error.h"
#include "runtime/expr/variables.h"
#include "runtime/report/hand_over.h"
#include "runtime/report/layout.h"
#include "runtime/report/outputs.h"
#include "runtime/report/report_engine.h"
#include "runtime/report/report_model.h"
#include "runtime/ui/qt_text.h"
#include "runtime/workarea/work_areas.h"

namespace {

using namespace runtime::report;

// Texts of the command line come in the locale's encoding; the run time's texts are 1250.
std::string shell_text(const std::string& argument) { return zarn::ui::to1250(QString::fromLocal8Bit(argument)); }

void run(const zarnrep::Arguments& a) {
  zarn::expr::VariableRegistry variables;
  zarn::expr::Context context;
  context.variables = &variables;
  runtime::workarea::WorkAreas areas(context);
  runtime::workarea::WorkArea& area = areas.use(a.table, {.alias = "", .exclusive = false, .read_only = true});
  if (!a.order.empty()) area.set_order(a.order);

  Layout layout = Layout::read(a.layout);
  ReportSpec plan = interpret(layout);
  for (const auto& [name, value] : a.texts) variables.set(name, zarn::expr::Value::character(shell_text(value)));
  for (const auto& [name, value] : a.numbers) variables.set(name, zarn::expr::Value::numeric(value));
  hand_over_defaults(variables, layout.name());

  ReportEngine engine(plan, area, areas.context());
  std::string for_condition = shell_text(a.for_condition);
  engine.set_for(for_condition);
  RunOptions options;
  RunResult dry = count_pages(plan, area, areas.context(), for_condition);
  variables.set("pocet_stran", zarn::expr::Value::numeric(dry.last_page_number, 0));
  options.total_pages = dry.last_page_number;
  options.first_page = a.first_page;
  options.last_page = a.last_page;
  switch (a.output) {
    case zarnrep::Arguments::Output::kPdf: write_pdf(engine, a.target, options); break;
    case zarnrep::Arguments::Output::kText: write_plain_text(engine, a.target, options); break;
    case zarnrep::Arguments::Output::kPrinter: print_to(engine, a.target, options); break;
    case zarnrep::Arguments::Output::kNone: break;
  }
}

// Standard error carries the one error line; Qt's own notes (a missing runtime directory, font
// fallbacks) are not errors of the run and are left out.
void quiet_qt(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
  // Without a display, Qt's offscreen platform: fonts and painting need no screen.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler(quiet_qt);
  QApplication app(argc, argv);
  try {
    run(zarnrep::parse_arguments(std::vector<std::string>(argv + 1, argv + argc)));
  } catch (const runtime::RuntimeError& e) {
    // The run time's texts (names, expressions) are 1250; the terminal reads the locale's.
    std::fprintf(stderr, "zarnrep: %s\n", zarn::ui::qs(e.what()).toLocal8Bit().constData());
    return 1;
  } catch (const std::exception& e) {
    runtime::RuntimeError wrapped(runtime::error::kInvalidArgument, e.what());
    std::fprintf(stderr, "zarnrep: %s\n", wrapped.what());
    return 1;
  }
  return 0;
}
