// The marking by value or interval (operation 1 of the F1 menu, widening) over every record
// beside the floor: the table engine's own scan of every record, testing the same condition
// written as an expression and marking the records it holds for. Two kinds of column: a number
// in an interval and a text by its beginning. Each repetition starts from a table without
// marks, runs both side by side, and the ratio pairs them.
//
//   shell_filters_bench [--records=N] [--dir=PATH] [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/runtime/side_by_side.h"
#include "runtime/dbf/table.h"
#include "runtime/expr/expression.h"
#include "runtime/workarea/work_areas.h"
#include "shell/core/run_context.h"
#include "shell/filters/marking.h"
#include "shell/filters/marking_rules.h"

namespace {

namespace filters = zarn::filters;
using zarn::expr::Expression;
using zarn::expr::Value;

long g_records = 1'000'000;
std::string g_dir;
const char* const kNames[] = {"Novák",  "Brezina", "Horváth", "Kováč",
                              "Adamec", "Cyril",   "Nováčik", "Tóth"};

std::string table_path() { return g_dir + "/sklad.dbf"; }

void make_table() {
  auto t = runtime::dbf::Table::create(table_path(),
                                       {{"KOD", 'C', 7}, {"NAZOV", 'C', 20}, {"CENA", 'N', 10, 2}});
  for (long i = 0; i < g_records; ++i)
    t->append(
        {runtime::dbf::Value::text(std::to_string(1000000 + i)),
         runtime::dbf::Value::text(std::string(kNames[i % 8]) + " " + std::to_string(i % 977)),
         runtime::dbf::Value::number(double(i % 10007) / 100)});
}

runtime::workarea::WorkArea& area() { return *zarn::core::work_areas().find("SKLAD"); }

void recall_all(benchmark::State& state) {
  state.PauseTiming();
  runtime::dbf::Table& t = area().table();
  for (uint32_t r = 1; r <= t.record_count(); ++r) {
    t.go_to(r);
    if (t.deleted()) t.recall();
  }
  state.ResumeTiming();
}

// The marked records, as a counter of the run: both sides must mark the same.
void count_marks(benchmark::State& state) {
  state.PauseTiming();
  runtime::dbf::Table& t = area().table();
  double n = 0;
  for (uint32_t r = 1; r <= t.record_count(); ++r) {
    t.go_to(r);
    n += t.deleted();
  }
  state.counters["marked"] = n;
  state.ResumeTiming();
}

struct Kind {
  const char* column;     // the column's value expression
  const char* condition;  // the same rule as one condition, for the floor
  filters::Selection selection;
};

Kind kind(int n) {
  if (n == 0)
    return {"cena", "ROUND(cena, 2) >= 10 .AND. ROUND(cena, 2) <= 20",
            filters::by_value(filters::ColumnKind::kNumber, false, Value::numeric(10),
                              Value::numeric(20), 2)};
  return {"nazov", "UPPER(nazov) = \"NOV\"",
          filters::by_value(filters::ColumnKind::kText, false, Value::character("nov"), {}, 0)};
}

void marking(benchmark::State& state) {
  const Kind k = kind(int(state.range(0)));
  const Expression value = Expression::compile(k.column);
  for (auto _ : state) {
    recall_all(state);
    if (!filters::apply_selection(area(), value, k.selection)) state.SkipWithError("not locked");
    count_marks(state);
  }
}

void floor_scan(benchmark::State& state) {
  const Kind k = kind(int(state.range(0)));
  const Expression condition = Expression::compile(k.condition);
  auto& ctx = zarn::core::work_areas().context();
  auto& a = area();
  runtime::dbf::Table& t = a.table();
  for (auto _ : state) {
    recall_all(state);
    for (a.go_top(); !a.eof(); a.skip(1))
      if (!t.deleted() && condition.test(ctx)) t.mark_deleted();
    count_marks(state);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::SideBySideOptions options =
      bench::parse_side_by_side(argc, argv, g_records, "filters-bench");
  g_records = options.records;
  g_dir = options.dir;
  make_table();
  auto& areas = zarn::core::work_areas();
  areas.select(0);
  areas.use(table_path(), {.alias = "SKLAD"});
  using Fn = void (*)(benchmark::State&);
  const std::pair<const char*, Fn> runs[] = {{"marking", marking}, {"floor", floor_scan}};
  for (int k : {0, 1})
    for (const auto& [name, fn] : runs)
      benchmark::RegisterBenchmark(name, fn)
          ->ArgName("text")
          ->Arg(k)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
  bench::TimesReporter reporter;
  bench::run_benchmarks(options, reporter);
  std::printf("\n%ld records\n", g_records);
  for (const char* arg : {"text:0", "text:1"}) {
    std::string m = std::string("marking/") + arg, f = std::string("floor/") + arg;
    std::printf("%-7s marking %.3f s, floor %.3f s, %s\n", arg, reporter.seconds[m],
                reporter.seconds[f], reporter.ratio_text(m, f).c_str());
  }
  areas.close_all();
  std::filesystem::remove_all(g_dir);
  return 0;
}
