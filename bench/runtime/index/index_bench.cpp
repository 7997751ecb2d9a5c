// Our index against SQLite on the same 1 000 000 records: building an index on a character
// key (CREATE INDEX), and 100 000 seeks of random existing keys that each read the record
// found (an indexed SELECT). Both run on files in one temporary directory, neither syncs to
// disk (SQLite with synchronous=OFF and no journal: our index writes do not sync either).
// SQLite is used as a careful program uses it: prepared statements, and the seeks inside one
// transaction (without it each lookup is a transaction of its own, with its locking and
// checks of the file, about nine system calls).
//
// At the end it prints each side-by-side ratio (median and range over the repetitions, paired
// in their order) and the resident memory each build added at its peak (the high-water mark,
// reset before the build, less the resident set before it: heap memory that was resident
// already and is reused is not counted, so the peak of the whole process, as /usr/bin/time
// gives it for a run of one side alone, is the figure to compare).
//
//   build/bench/index_bench --benchmark_filter=Build --benchmark_repetitions=7
//                           --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/runtime/side_by_side.h"
#include "runtime/dbf/table.h"
#include "runtime/index/table_indexes.h"

namespace {

constexpr int RECORDS = 1'000'000;
constexpr int SEEKS = 100'000;

struct Data {
  std::string dir;
  std::vector<std::string> names;  // of record 1..RECORDS, as stored (blank padded to 20)
  std::string dbf, db;
};

// Names of Slovak-looking words with numbers, many shared prefixes, few duplicates.
const Data& data() {
  static Data* d = [] {
    auto* d = new Data;
    char templ[] = "/tmp/index_bench_XXXXXX";
    d->dir = mkdtemp(templ);
    d->dbf = d->dir + "/ucty.dbf";
    d->db = d->dir + "/ucty.db";
    std::atexit([] {
      const Data& x = data();
      for (const char* f : {"/ucty.dbf", "/ucty.cdx", "/ucty.db"}) unlink((x.dir + f).c_str());
      rmdir(x.dir.c_str());
    });
    std::mt19937 rng(1);
    const char* stems[] = {"NOVAK", "HORVATH", "KOVAC", "VARGA", "TOTH", "NAGY", "BALAZ",
                           "SZABO", "MOLNAR", "LUKAC"};
    d->names.reserve(RECORDS);
    for (int i = 0; i < RECORDS; ++i) {
      std::string n = std::string(stems[rng() % 10]) + " " + std::to_string(rng() % 10'000'000);
      n.resize(20, ' ');
      d->names.push_back(n);
    }
    {
      auto t = runtime::dbf::Table::create(d->dbf, {{"MENO", 'C', 20}, {"SUMA", 'N', 10, 2}});
      std::vector<runtime::dbf::Value> v(2);
      for (int i = 0; i < RECORDS; ++i) {
        v[0] = runtime::dbf::Value::text(d->names[i]);
        v[1] = runtime::dbf::Value::number(i % 1000);
        t->append(v);
      }
    }
    sqlite3* db = nullptr;
    sqlite3_open(d->db.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                     "CREATE TABLE ucty(meno TEXT, suma REAL); BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO ucty VALUES(?, ?)", -1, &ins, nullptr);
    for (int i = 0; i < RECORDS; ++i) {
      sqlite3_bind_text(ins, 1, d->names[i].data(), int(d->names[i].size()), SQLITE_STATIC);
      sqlite3_bind_double(ins, 2, i % 1000);
      sqlite3_step(ins);
      sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return d;
  }();
  return *d;
}

sqlite3* open_sqlite() {
  sqlite3* db = nullptr;
  sqlite3_open(data().db.c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
  return db;
}

std::vector<int> seek_targets() {
  std::mt19937 rng(2);
  std::vector<int> v(SEEKS);
  for (int& i : v) i = int(rng() % RECORDS);
  return v;
}

// Of the process, from /proc/self/status ("VmRSS", "VmHWM"), in KiB.
long status_kb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, field.size() + 1, field + ":") == 0) return std::atol(line.c_str() + field.size() + 1);
  return 0;
}

// The most memory a build took above what the process held before it, by side, in KiB.
std::map<std::string, long> g_build_peak_kb;

void reset_peak() {
  std::ofstream("/proc/self/clear_refs") << "5";  // resets VmHWM to the current resident set
}

void note_peak(const std::string& side, long before_kb) {
  long& peak = g_build_peak_kb[side];
  peak = std::max(peak, status_kb("VmHWM") - before_kb);
}

void BM_BuildIndexOurs(benchmark::State& state) {
  const Data& d = data();
  auto table = runtime::dbf::Table::open(d.dbf);
  runtime::index::TableIndexes ix(*table);
  for (auto _ : state) {
    reset_peak();
    long before = status_kb("VmRSS");
    ix.create_tag({"meno", "meno"});
    note_peak("ours", before);
  }
  state.counters["records"] = RECORDS;
}

void BM_BuildIndexSqlite(benchmark::State& state) {
  sqlite3* db = open_sqlite();
  // A seek run before this one leaves its index behind, and a CREATE INDEX refused at once
  // would be timed as a build.
  sqlite3_exec(db, "DROP INDEX IF EXISTS ucty_meno;", nullptr, nullptr, nullptr);
  for (auto _ : state) {
    reset_peak();
    long before = status_kb("VmRSS");
    if (sqlite3_exec(db, "CREATE INDEX ucty_meno ON ucty(meno);", nullptr, nullptr, nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
    note_peak("sqlite", before);
    state.PauseTiming();
    sqlite3_exec(db, "DROP INDEX ucty_meno;", nullptr, nullptr, nullptr);
    state.ResumeTiming();
  }
  sqlite3_close(db);
  state.counters["records"] = RECORDS;
}

// Seeks alone (the record pointer moved to the record found; SQLite reads the row id from its
// index), and seeks that read a field of the record found.
void seek_ours(benchmark::State& state, bool read_record) {
  const Data& d = data();
  auto table = runtime::dbf::Table::open(d.dbf);
  runtime::index::TableIndexes ix(*table);
  if (ix.tags().empty()) ix.create_tag({"meno", "meno"});
  ix.set_order("meno");
  std::vector<int> targets = seek_targets();
  const int suma = table->field_index("SUMA");
  for (auto _ : state) {
    double total = 0;
    for (int i : targets) {
      if (!ix.seek(zarn::expr::Value::character(d.names[i]), {.exact = true})) std::abort();
      total += read_record ? table->number(suma) : ix.recno();
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["seeks"] = SEEKS;
}

void seek_sqlite(benchmark::State& state, bool read_record) {
  const Data& d = data();
  sqlite3* db = open_sqlite();
  sqlite3_exec(db, "CREATE INDEX IF NOT EXISTS ucty_meno ON ucty(meno);", nullptr, nullptr, nullptr);
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db, read_record ? "SELECT suma FROM ucty WHERE meno = ? LIMIT 1"
                                     : "SELECT rowid FROM ucty WHERE meno = ? LIMIT 1",
                     -1, &q, nullptr);
  std::vector<int> targets = seek_targets();
  for (auto _ : state) {
    double total = 0;
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    for (int i : targets) {
      sqlite3_bind_text(q, 1, d.names[i].data(), int(d.names[i].size()), SQLITE_STATIC);
      if (sqlite3_step(q) != SQLITE_ROW) std::abort();
      total += sqlite3_column_double(q, 0);
      sqlite3_reset(q);
    }
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(total);
  }
  sqlite3_finalize(q);
  sqlite3_close(db);
  state.counters["seeks"] = SEEKS;
}

void BM_SeekOurs(benchmark::State& state) { seek_ours(state, false); }
void BM_SeekSqlite(benchmark::State& state) { seek_sqlite(state, false); }
void BM_SeekAndReadOurs(benchmark::State& state) { seek_ours(state, true); }
void BM_SeekAndReadSqlite(benchmark::State& state) { seek_sqlite(state, true); }

BENCHMARK(BM_BuildIndexOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildIndexSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SeekOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SeekSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SeekAndReadOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SeekAndReadSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const char* rows[][3] = {{"build", "BM_BuildIndexOurs", "BM_BuildIndexSqlite"},
                           {"seek", "BM_SeekOurs", "BM_SeekSqlite"},
                           {"seek+read", "BM_SeekAndReadOurs", "BM_SeekAndReadSqlite"}};
  std::printf("\n");
  for (const auto& row : rows) {
    const std::string ours = row[1], sqlite = row[2];
    if (!reporter.times.count(ours) || !reporter.times.count(sqlite)) continue;
    std::printf("%-10s ours %.3f s, SQLite %.3f s, %s\n", row[0], reporter.seconds[ours],
                reporter.seconds[sqlite], reporter.ratio_text(ours, sqlite).c_str());
  }
  if (g_build_peak_kb.count("ours") && g_build_peak_kb.count("sqlite"))
    std::printf("resident memory a build added at its peak: ours %ld KiB, SQLite %ld KiB\n", g_build_peak_kb["ours"],
                g_build_peak_kb["sqlite"]);
  return 0;
}
