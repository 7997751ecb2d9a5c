// What the run time's side-by-side benchmarks (our engine next to SQLite on the same data) share:
// their own options and the real time of each run, kept for the ratios printed at the end.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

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

// Seconds of real time per run, by the run's name and arguments ("scan/dbf/shared:1").
class TimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string& args = run.run_name.args;
      seconds[run.run_name.function_name + (args.empty() ? "" : "/" + args)] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }
  std::map<std::string, double> seconds;
};

}  // namespace bench
