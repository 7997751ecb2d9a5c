// What the run time's side-by-side benchmarks (our engine next to SQLite on the same data) share:
// their own options and the real time of each run, kept for the ratios printed at the end.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct SideBySideOptions {
  long records;
  std::string dir;           // a fresh directory for this run's files
  std::vector<char*> rest;   // the arguments left for Google Benchmark
};

// --records=N and --dir=PATH; the data goes into PATH/<name>-<pid>, created here.
inline SideBySideOptions parse_side_by_side(int argc, char** argv, long records, const std::string& name) {
  SideBySideOptions o{records, std::filesystem::temp_directory_path().string(), {}};
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--records=", 10) == 0) o.records = std::atol(argv[i] + 10);
    else if (std::strncmp(argv[i], "--dir=", 6) == 0) o.dir = argv[i] + 6;
    else o.rest.push_back(argv[i]);
  }
  o.dir += "/" + name + "-" + std::to_string(getpid());
  std::filesystem::create_directories(o.dir);
  return o;
}

// Seconds of real time per run, by the run's name and arguments ("scan/dbf/shared:1"): each
// repetition's in times (CPU time in cpu_times, the steadier on a loaded machine), their
// median in seconds. Each counter a run sets is kept in times as well, as "name/args#counter".
class TimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const std::string& args = run.run_name.args;
      const std::string key = run.run_name.function_name + (args.empty() ? "" : "/" + args);
      times[key].push_back(run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
      cpu_times[key].push_back(run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
      seconds[key] = spread(times[key]).median;
      // A run's counters by "key#counter", for the ratios of parts of a run.
      for (const auto& [name, counter] : run.counters) times[key + "#" + name].push_back(counter.value);
    }
  }

  struct Spread {
    double median = 0, low = 0, high = 0;
    size_t n = 0;
  };
  static Spread spread(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.n = v.size();
    s.low = v.front();
    s.high = v.back();
    s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    return s;
  }
  // a/b of the repetitions paired in their order (the first of a with the first of b, ...).
  Spread ratio(const std::string& a, const std::string& b) const {
    std::vector<double> r;
    auto x = times.find(a), y = times.find(b);
    if (x == times.end() || y == times.end()) return {};
    for (size_t i = 0; i < std::min(x->second.size(), y->second.size()); ++i)
      if (y->second[i] > 0) r.push_back(x->second[i] / y->second[i]);
    return spread(r);
  }
  // "ratio 0.85 (0.80 - 0.91, 5 repetitions)"
  std::string ratio_text(const std::string& a, const std::string& b) const {
    Spread s = ratio(a, b);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "ratio %.2f (%.2f - %.2f, %zu repetitions)", s.median, s.low, s.high, s.n);
    return buffer;
  }

  std::map<std::string, std::vector<double>> times;
  std::map<std::string, std::vector<double>> cpu_times;  // user + system of the process
  std::map<std::string, double> seconds;
};

// Runs the registered benchmarks with the arguments left for Google Benchmark, into reporter.
inline void run_benchmarks(SideBySideOptions& options, TimesReporter& reporter) {
  int n = int(options.rest.size());
  benchmark::Initialize(&n, options.rest.data());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}

}  // namespace bench
