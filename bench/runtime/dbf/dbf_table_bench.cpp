// The table engine side by side with SQLite on the same data, in one run:
//   append  1 000 000 records of a ten-field table, open exclusively (gathered into blocks) and
//           shared (each record written at once); SQLite: one transaction, prepared insert;
//           and the floor: writing the bytes of the table the engine made in 1 MiB blocks.
//           The records' data is made with the clock stopped; the engine's time is the
//           caller's making of the values and the appends, and the appends alone are
//           counted apart (against the floor)
//   scan    count the records with SUMA > 5000 and PLATI true, reading the whole table
// After the runs it prints the engine/SQLite time ratios and how much the resident memory
// grew during each scan (the engine reads in 64 KiB pieces and never holds the table).
//
//   build/bench/dbf_table_bench [--records=N] [--dir=DIRECTORY] [--benchmark_repetitions=N]
// With repetitions, each ratio is taken within a repetition; the median and range are printed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/runtime/dbf/bench_rows.h"
#include "bench/runtime/side_by_side.h"
#include "runtime/dbf/table.h"

using runtime::dbf::Table;
using runtime::dbf::Value;

namespace {

using namespace bench_rows;

long g_records = 1000000;
std::string g_dir;
std::map<std::string, long> g_rss_growth_kb;
long g_expected_count = -1;

long resident_kb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string dbf_path() { return g_dir + "/BENCH.DBF"; }
std::string sqlite_path() { return g_dir + "/bench.sqlite"; }

// The records' data is made a chunk at a time with the clock stopped: a user's records come
// from somewhere (a file read, a form), and making them is part of neither engine's append.
// A chunk's values stay in the cache, as those of a loop that makes a record and appends it.
constexpr long kChunk = 256;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU seconds of this thread (user and system): on a machine that others load with writes the
// page cache's writeback can stall any write for a while, which real time counts and this not.
double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Times of one append of the table: the caller's making of the values from its data, and the
// engine's appending of them (the table's creation and close included).
struct AppendTimes {
  double values = 0;
  double appending = 0;
  double appending_cpu = 0;
};

// Open exclusively the engine gathers the records and writes them in blocks; shared (without
// a file lock) it writes each record and the count at once.
AppendTimes append_dbf_once(bool shared = false) {
  AppendTimes times;
  std::vector<Row> rows(kChunk);
  std::vector<std::vector<Value>> values(kChunk, std::vector<Value>(10));
  double cpu = 0;
  // The last run's table goes before the clock starts, as the floor's file does: removing a
  // file of 143 MB from the page cache is no part of appending.
  std::filesystem::remove(dbf_path());
  Clock::time_point start = Clock::now();
  cpu = thread_cpu_seconds();
  auto t = Table::create(dbf_path(), bench_fields());
  if (shared) {
    t.reset();
    t = Table::open(dbf_path(), runtime::dbf::OpenOptions{false, false});
  }
  times.appending += seconds_since(start);
  times.appending_cpu += thread_cpu_seconds() - cpu;
  for (long first = 1; first <= g_records; first += kChunk) {
    const long n = std::min(kChunk, g_records - first + 1);
    for (long k = 0; k < n; ++k) rows[k] = make_row(first + k);
    start = Clock::now();
    for (long k = 0; k < n; ++k) set_values(values[k], rows[k]);
    times.values += seconds_since(start);
    // The thread's CPU clock is a system call (about 0.6 us, some 2 ms a run of 3 907 chunks):
    // it is read outside the real time's window.
    cpu = thread_cpu_seconds();
    start = Clock::now();
    for (long k = 0; k < n; ++k) t->append(values[k]);
    times.appending += seconds_since(start);
    times.appending_cpu += thread_cpu_seconds() - cpu;
  }
  start = Clock::now();
  cpu = thread_cpu_seconds();
  t->close();
  t.reset();
  times.appending += seconds_since(start);
  times.appending_cpu += thread_cpu_seconds() - cpu;
  return times;
}

// The time of a run is the caller's whole loop (values and appends); the appending alone is
// the counter "appending" (seconds).
void append_dbf(benchmark::State& state) {
  for (auto _ : state) {
    AppendTimes times = append_dbf_once(state.range(0) != 0);
    state.SetIterationTime(times.values + times.appending);
    state.counters["appending"] = times.appending;
    state.counters["appending_cpu"] = times.appending_cpu;
    state.counters["values"] = times.values;
  }
}

// The same bytes as the table the engine appended, written into a new file in 1 MiB blocks.
void write_blocks(benchmark::State& state) {
  std::string bytes;
  {
    std::ifstream in(dbf_path(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string path = g_dir + "/BLOCKS.BIN";
  for (auto _ : state) {
    std::filesystem::remove(path);
    const double cpu = thread_cpu_seconds();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::setvbuf(out, nullptr, _IONBF, 0);
    for (size_t at = 0; at < bytes.size(); at += 1 << 20)
      std::fwrite(bytes.data() + at, 1, std::min<size_t>(1 << 20, bytes.size() - at), out);
    std::fclose(out);
    state.counters["cpu"] = thread_cpu_seconds() - cpu;
  }
  std::filesystem::remove(path);
  state.counters["bytes"] = double(bytes.size());
}

void check(int rc, sqlite3* db, int want = SQLITE_OK) {
  if (rc != want) {
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
}

// SQLite's append: its rows' data made as the engine's is, with the clock stopped.
double append_sqlite_once() {
  double seconds = 0;
  std::vector<Row> rows(kChunk);
  std::filesystem::remove(sqlite_path());
  Clock::time_point start = Clock::now();
  sqlite3* db = nullptr;
  check(sqlite3_open(sqlite_path().c_str(), &db), db);
  // No journal and no sync: the engine's appends do not sync either, and a COMMIT that waits
  // for the disk would time the disk, not SQLite.
  check(sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr), db);
  check(sqlite3_exec(db,
                     "CREATE TABLE t (id INTEGER, meno TEXT, mesto TEXT, suma REAL, datum TEXT, "
                     "plati INTEGER, kod TEXT, pocet INTEGER, pozn TEXT, kurz REAL)",
                     nullptr, nullptr, nullptr),
        db);
  check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
  sqlite3_stmt* insert = nullptr;
  check(sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr), db);
  seconds += seconds_since(start);
  char date[16];
  for (long first = 1; first <= g_records; first += kChunk) {
    const long n = std::min(kChunk, g_records - first + 1);
    for (long k = 0; k < n; ++k) rows[k] = make_row(first + k);
    start = Clock::now();
    for (long k = 0; k < n; ++k) {
      const Row& r = rows[k];
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", r.year, r.month, r.day);
      sqlite3_bind_int64(insert, 1, r.id);
      sqlite3_bind_text(insert, 2, r.meno, -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 3, r.mesto, -1, SQLITE_STATIC);
      sqlite3_bind_double(insert, 4, r.suma);
      sqlite3_bind_text(insert, 5, date, -1, SQLITE_STATIC);
      sqlite3_bind_int(insert, 6, r.plati);
      sqlite3_bind_text(insert, 7, r.kod, -1, SQLITE_STATIC);
      sqlite3_bind_int64(insert, 8, r.pocet);
      sqlite3_bind_text(insert, 9, r.pozn, -1, SQLITE_STATIC);
      sqlite3_bind_double(insert, 10, r.kurz);
      check(sqlite3_step(insert), db, SQLITE_DONE);
      sqlite3_reset(insert);
    }
    seconds += seconds_since(start);
  }
  start = Clock::now();
  sqlite3_finalize(insert);
  check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
  sqlite3_close(db);
  return seconds + seconds_since(start);
}

void append_sqlite(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(append_sqlite_once());
}

void scan_dbf(benchmark::State& state) {
  bool shared = state.range(0) != 0;
  long count = 0, start_kb = resident_kb(), peak_kb = start_kb;
  for (auto _ : state) {
    auto t = Table::open(dbf_path(), runtime::dbf::OpenOptions{!shared, shared});
    int suma = t->field_index("SUMA"), plati = t->field_index("PLATI");
    count = 0;
    for (t->go_top(); !t->eof(); t->skip()) {
      if (t->number(suma) > 5000 && t->value(plati).as_logical()) ++count;
      if ((t->recno() & 0xFFFF) == 0) peak_kb = std::max(peak_kb, resident_kb());
    }
  }
  g_rss_growth_kb[shared ? "scan dbf shared" : "scan dbf"] = peak_kb - start_kb;
  state.counters["matches"] = double(count);
  if (g_expected_count >= 0 && count != g_expected_count) state.SkipWithError("engine and SQLite disagree");
  g_expected_count = count;
}

void scan_sqlite(benchmark::State& state) {
  long count = 0, start_kb = resident_kb(), peak_kb = start_kb;
  for (auto _ : state) {
    sqlite3* db = nullptr;
    check(sqlite3_open(sqlite_path().c_str(), &db), db);
    sqlite3_stmt* query = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT count(*) FROM t WHERE suma > 5000 AND plati = 1", -1, &query, nullptr), db);
    check(sqlite3_step(query), db, SQLITE_ROW);
    count = sqlite3_column_int64(query, 0);
    sqlite3_finalize(query);
    peak_kb = std::max(peak_kb, resident_kb());
    sqlite3_close(db);
  }
  g_rss_growth_kb["scan sqlite"] = peak_kb - start_kb;
  state.counters["matches"] = double(count);
  if (g_expected_count >= 0 && count != g_expected_count) state.SkipWithError("engine and SQLite disagree");
  g_expected_count = count;
}

}  // namespace

int main(int argc, char** argv) {
  bench::SideBySideOptions options = bench::parse_side_by_side(argc, argv, g_records, "dbf-bench");
  g_records = options.records;
  g_dir = options.dir;
  // Both stores exist before any run, whatever order the runs take.
  append_dbf_once();
  append_sqlite_once();
  using Fn = void (*)(benchmark::State&);
  const std::pair<const char*, Fn> runs[] = {
      {"append/dbf", append_dbf},   {"append/blocks", write_blocks}, {"append/sqlite", append_sqlite},
      {"scan/dbf", scan_dbf},       {"scan/sqlite", scan_sqlite}};
  for (const auto& [name, fn] : runs) {
    auto* b = benchmark::RegisterBenchmark(name, fn)->Iterations(1)->Unit(benchmark::kMillisecond);
    if (fn == append_dbf || fn == append_sqlite) b->UseManualTime();
    else b->UseRealTime();
    if (fn == scan_dbf || fn == append_dbf) b->ArgName("shared")->Arg(0)->Arg(1);
  }
  bench::TimesReporter reporter;
  bench::run_benchmarks(options, reporter);

  auto megabytes = [](const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? 0.0 : double(size) / 1e6;
  };
  std::printf("\n%ld records; table %.1f MB, SQLite database %.1f MB\n", g_records,
              megabytes(dbf_path()), megabytes(sqlite_path()));
  const char* rows[][3] = {{"append", "append/dbf/shared:0", "append/sqlite"},
                           {"append shared", "append/dbf/shared:1", "append/sqlite"},
                           {"scan", "scan/dbf/shared:0", "scan/sqlite"},
                           {"scan shared", "scan/dbf/shared:1", "scan/sqlite"}};
  for (const auto& row : rows)
    std::printf("%-12s engine %.3f s, SQLite %.3f s, %s\n", row[0], reporter.seconds[row[1]],
                reporter.seconds[row[2]], reporter.ratio_text(row[1], row[2]).c_str());
  // The floor: the engine's appending alone (the values given) against writing its bytes.
  auto median = [&](const std::string& key) { return bench::TimesReporter::spread(reporter.times[key]).median; };
  for (const char* shared : {"0", "1"}) {
    const std::string run = std::string("append/dbf/shared:") + shared;
    std::printf("%-12s %s: appending %.3f s (making the values %.3f s), 1 MiB blocks %.3f s, %s\n",
                "append floor", *shared == '1' ? "shared" : "exclusive", median(run + "#appending"),
                median(run + "#values"), reporter.seconds["append/blocks"],
                reporter.ratio_text(run + "#appending", "append/blocks").c_str());
  }
  // Others' writes stall the block write now and then far more than the appending (which is
  // mostly work of the processor): the fastest of each side tell what each costs undisturbed.
  auto fastest = [&](const std::string& key) { return bench::TimesReporter::spread(reporter.times[key]).low; };
  std::printf("%-12s exclusive, fastest of each: appending %.3f s, 1 MiB blocks %.3f s, ratio %.2f\n",
              "append floor", fastest("append/dbf/shared:0#appending"), fastest("append/blocks"),
              fastest("append/dbf/shared:0#appending") / fastest("append/blocks"));
  std::printf("%-12s exclusive, CPU time: appending %.3f s, 1 MiB blocks %.3f s, %s\n", "append floor",
              median("append/dbf/shared:0#appending_cpu"), median("append/blocks#cpu"),
              reporter.ratio_text("append/dbf/shared:0#appending_cpu", "append/blocks#cpu").c_str());
  std::printf("%-12s the whole loop (values and appends) / 1 MiB blocks: %s\n", "append floor",
              reporter.ratio_text("append/dbf/shared:0", "append/blocks").c_str());
  std::printf("resident memory growth while scanning: engine %ld KiB (shared %ld KiB), SQLite %ld KiB\n",
              g_rss_growth_kb["scan dbf"], g_rss_growth_kb["scan dbf shared"], g_rss_growth_kb["scan sqlite"]);
  std::filesystem::remove_all(g_dir);
  return 0;
}
