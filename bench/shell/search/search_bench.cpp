// The search of F5 record by record (a text that no record holds, so that it walks the whole
// table and wraps around to the start) beside the floor: the table engine's own scan of every
// record, testing the same condition written as an expression. Both run in natural order and
// in an index order, side by side in one run.
//
//   shell_search_bench [--records=N] [--dir=PATH] [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/runtime/side_by_side.h"
#include "runtime/dbf/table.h"
#include "runtime/expr/expression.h"
#include "runtime/workarea/work_areas.h"
#include "shell/core/run_context.h"
#include "shell/search/record_search.h"

namespace {

long g_records = 1'000'000;
std::string g_dir;
const char* const kNames[] = {"Novák", "Brezina", "Horváth", "Kováč", "Adamec", "Cyril", "Nováčik", "Tóth"};

std::string table_path() { return g_dir + "/sklad.dbf"; }

void make_table() {
  auto t = runtime::dbf::Table::create(table_path(), {{"KOD", 'C', 7}, {"NAZOV", 'C', 20}, {"CENA", 'N', 10, 2}});
  for (long i = 0; i < g_records; ++i)
    t->append({runtime::dbf::Value::text(std::to_string(1000000 + i)),
               runtime::dbf::Value::text(std::string(kNames[i % 8]) + " " + std::to_string(i % 977)),
               runtime::dbf::Value::number(double(i % 10007) / 100)});
}

runtime::workarea::WorkArea& area(bool ordered) {
  auto& a = *zarn::core::work_areas().find("SKLAD");
  if (ordered) a.set_order("KOD");
  else a.set_natural_order();
  a.go_top();
  return a;
}

void search(benchmark::State& state) {
  auto& a = area(state.range(0) != 0);
  const zarn::search::SearchColumn column{'C', "nazov", ""};
  const zarn::expr::Value wanted = zarn::expr::Value::character("xyz");
  for (auto _ : state) {
    a.go_top();
    auto found = zarn::search::search_record(a, column, wanted, zarn::core::work_areas().context());
    if (found != zarn::search::Found::kNothing) state.SkipWithError("a record was found");
  }
}

void floor_scan(benchmark::State& state) {
  auto& a = area(state.range(0) != 0);
  auto& ctx = zarn::core::work_areas().context();
  const auto condition = zarn::expr::Expression::compile("UPPER(LEFT(nazov, 3)) == \"XYZ\"");
  for (auto _ : state) {
    long hits = 0;
    for (a.go_top(); !a.eof(); a.skip(1))
      if (condition.test(ctx)) ++hits;
    benchmark::DoNotOptimize(hits);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::SideBySideOptions options = bench::parse_side_by_side(argc, argv, g_records, "search-bench");
  g_records = options.records;
  g_dir = options.dir;
  make_table();
  auto& areas = zarn::core::work_areas();
  areas.select(0);
  areas.use(table_path(), {.alias = "SKLAD"}).indexes().create_tag({"KOD", "KOD"});
  // Side by side: each search run next to its floor, in one repetition.
  using Fn = void (*)(benchmark::State&);
  const std::pair<const char*, Fn> runs[] = {{"search", search}, {"floor", floor_scan}};
  for (const auto& [name, fn] : runs)
    benchmark::RegisterBenchmark(name, fn)
        ->ArgName("ordered")
        ->Arg(0)
        ->Arg(1)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  bench::TimesReporter reporter;
  bench::run_benchmarks(options, reporter);
  std::printf("\n%ld records\n", g_records);
  for (const char* arg : {"ordered:0", "ordered:1"}) {
    std::string s = std::string("search/") + arg, f = std::string("floor/") + arg;
    std::printf("%-10s search %.3f s, floor %.3f s, %s\n", arg, reporter.seconds[s], reporter.seconds[f],
                reporter.ratio_text(s, f).c_str());
  }
  areas.close_all();
  std::filesystem::remove_all(g_dir);
  return 0;
}
