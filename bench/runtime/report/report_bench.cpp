// The report writer next to the floor, on the same records in one run:
//   report/pdf   the demo list report (groups by town with sums, a variable, a picture, page
//                header "Strana x z N") over every record to PDF, with the dry run that counts
//                the pages first, as zarnrep does it
//   floor/text   the same records' four fields written as text lines by a loop over the table
// After the runs it prints the report/floor time ratio.
//
//   build/bench/report_bench [--records=N] [--dir=DIRECTORY]
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "bench/runtime/side_by_side.h"
#include "runtime/dbf/table.h"
#include "runtime/expr/variables.h"
#include "runtime/report/hand_over.h"
#include "runtime/report/layout.h"
#include "runtime/report/outputs.h"
#include "runtime/workarea/work_areas.h"

extern char** environ;

namespace {

using namespace runtime::report;

std::string g_dir;

// The demo layouts and a customer table of `records` records, by the build's generator.
void make_demo(long records) {
  std::string program = std::string(ZARN_BIN_DIR) + "/demo_layouts", count = std::to_string(records);
  char* argv[] = {program.data(), g_dir.data(), count.data(), nullptr};
  pid_t pid = 0;
  int status = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) < 0 ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "report_bench: %s failed\n", program.c_str());
    std::exit(1);
  }
}

void report_pdf(benchmark::State& state) {
  Layout layout = Layout::read(g_dir + "/ZOZNAM.FRX");
  ReportSpec plan = interpret(layout);
  // One session's variables and work areas for every run, as in the shell: the compiled
  // expressions keep what they bound to.
  zarn::expr::VariableRegistry variables;
  zarn::expr::Context context;
  context.variables = &variables;
  runtime::workarea::WorkAreas areas(context);
  runtime::workarea::WorkArea& area = areas.use(g_dir + "/ZAKAZNI.DBF");
  area.set_order("MESTO");
  hand_over_defaults(variables, layout.name());
  for (auto _ : state) {
    ReportEngine engine(plan, area, areas.context());
    RunResult dry = count_pages(plan, area, areas.context());
    variables.set("pocet_stran", zarn::expr::Value::numeric(dry.last_page_number, 0));
    RunOptions options;
    options.total_pages = dry.last_page_number;
    RunResult result = write_pdf(engine, g_dir + "/report.pdf", options);
    state.counters["pages"] = result.pages;
  }
}

void floor_text(benchmark::State& state) {
  for (auto _ : state) {
    auto table = runtime::dbf::Table::open(g_dir + "/ZAKAZNI.DBF");
    int meno = table->field_index("MENO"), ulica = table->field_index("ULICA"), mesto = table->field_index("MESTO"),
        suma = table->field_index("SUMA");
    std::ofstream out(g_dir + "/floor.txt", std::ios::binary);
    char line[160];
    for (table->go_top(); !table->eof(); table->skip()) {
      int n = std::snprintf(line, sizeof line, "%.30s %.30s %.20s %12.2f\n", std::string(table->bytes(meno)).c_str(),
                            std::string(table->bytes(ulica)).c_str(), std::string(table->bytes(mesto)).c_str(),
                            table->number(suma));
      out.write(line, n);
    }
  }
}

// The fastest repetition of each benchmark (aggregates left out), for the ratio.
class FastestReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      double s = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      auto [at, fresh] = seconds.emplace(run.run_name.function_name, s);
      if (!fresh) at->second = std::min(at->second, s);
    }
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  bench::SideBySideOptions options = bench::parse_side_by_side(argc, argv, 10000, "report_bench");
  g_dir = options.dir;
  make_demo(options.records);
  benchmark::RegisterBenchmark("report/pdf", report_pdf)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("floor/text", floor_text)->Unit(benchmark::kMillisecond);
  int rest = static_cast<int>(options.rest.size());
  benchmark::Initialize(&rest, options.rest.data());
  FastestReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.seconds.count("report/pdf") && reporter.seconds.count("floor/text"))
    std::printf("report/floor: %.1f (%ld records)\n", reporter.seconds["report/pdf"] / reporter.seconds["floor/text"],
                options.records);
  std::filesystem::remove_all(g_dir);
  return 0;
}
