// A two-field condition evaluated per record inside the table engine's scan, side by side with
// SQLite evaluating the same WHERE clause over the same million rows:
//   scan/dbf/plain      go_top .. skip over every record, reading its deletion flag
//   scan/dbf/condition  the same with "suma > 5000 .AND. plati" compiled once, tested per record
//   scan/dbf/values     the same condition with its fields read as values and compared (what
//                       it costs without the tests on the record's bytes)
//   scan/sqlite/plain   SELECT count(*) ... WHERE +rowid > 0 (every row visited, no column read)
//   scan/sqlite/where   SELECT count(*) ... WHERE suma > 5000 AND plati = 1
// After the runs it prints the ratio of the whole scans and what the condition adds on each side.
//
//   build/bench/runtime_expr_scan_bench [--records=N] [--dir=DIRECTORY] [--benchmark_repetitions=N]
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "bench/runtime/side_by_side.h"
#include "runtime/dbf/table.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/table_source.h"
#include "tests/support/values_only_source.h"

namespace {

using runtime::dbf::Table;

long g_records = 1000000;
std::string g_dir;
std::map<std::string, long> g_matches;

std::string dbf_path() { return g_dir + "/SCAN.DBF"; }
std::string sqlite_path() { return g_dir + "/scan.sqlite"; }

void check(int rc, sqlite3* db, int want = SQLITE_OK) {
  if (rc != want) {
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
}

// Both stores get the same rows: a name, an amount, a flag and a count per record.
void make_data() {
  using runtime::dbf::Value;
  auto t = Table::create(dbf_path(), {{"MENO", 'C', 30, 0}, {"SUMA", 'N', 12, 2}, {"PLATI", 'L', 0, 0},
                                      {"POCET", 'N', 5, 0}, {"DATUM", 'D', 0, 0}});
  sqlite3* db = nullptr;
  check(sqlite3_open(sqlite_path().c_str(), &db), db);
  check(sqlite3_exec(db, "CREATE TABLE t (meno TEXT, suma REAL, plati INTEGER, pocet INTEGER, datum TEXT); BEGIN",
                     nullptr, nullptr, nullptr),
        db);
  sqlite3_stmt* insert = nullptr;
  check(sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?,?,?,?,?)", -1, &insert, nullptr), db);
  std::vector<Value> values(5);
  char meno[32];
  for (long i = 1; i <= g_records; ++i) {
    std::snprintf(meno, sizeof meno, "Zakaznik %ld", i);
    double suma = static_cast<double>((i * 7919) % 1000000) / 100.0;
    bool plati = i % 3 != 0;
    long pocet = i % 10000;
    values[0] = Value::text(meno);
    values[1] = Value::number(suma);
    values[2] = Value::logical(plati);
    values[3] = Value::number(static_cast<double>(pocet));
    values[4] = Value::date(runtime::dbf::julian_day(2024, 1 + static_cast<int>(i % 12), 1 + static_cast<int>(i % 28)));
    t->append(values);
    sqlite3_bind_text(insert, 1, meno, -1, SQLITE_STATIC);
    sqlite3_bind_double(insert, 2, suma);
    sqlite3_bind_int(insert, 3, plati);
    sqlite3_bind_int64(insert, 4, pocet);
    sqlite3_bind_text(insert, 5, "2024-01-01", -1, SQLITE_STATIC);
    check(sqlite3_step(insert), db, SQLITE_DONE);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
  sqlite3_close(db);
}

// values_only: through a source with no tests on the record bytes, every field read as a value.
void scan_dbf(benchmark::State& state, bool with_condition, bool values_only = false) {
  long count = 0;
  for (auto _ : state) {
    auto t = Table::open(dbf_path(), runtime::dbf::OpenOptions{true, true});
    zarn::expr::TableSource source(*t);
    ValuesOnlySource values(source);
    zarn::expr::SingleArea area(values_only ? static_cast<zarn::expr::RecordSource&>(values) : source, "scan");
    zarn::expr::Context ctx;
    ctx.areas = &area;
    zarn::expr::Expression condition = zarn::expr::Expression::compile("suma > 5000 .AND. plati");
    count = 0;
    for (t->go_top(); !t->eof(); t->skip()) {
      // Reading the deletion flag brings the record in, as every scan that looks at it does.
      if (!t->deleted() && (!with_condition || condition.test(ctx))) ++count;
    }
  }
  state.counters["matches"] = static_cast<double>(count);
  g_matches[values_only ? "dbf values" : with_condition ? "dbf" : "dbf plain"] = count;
}

void scan_sqlite(benchmark::State& state, const char* sql, const char* key) {
  long count = 0;
  for (auto _ : state) {
    sqlite3* db = nullptr;
    check(sqlite3_open(sqlite_path().c_str(), &db), db);
    sqlite3_stmt* query = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &query, nullptr), db);
    check(sqlite3_step(query), db, SQLITE_ROW);
    count = sqlite3_column_int64(query, 0);
    sqlite3_finalize(query);
    sqlite3_close(db);
  }
  state.counters["matches"] = static_cast<double>(count);
  g_matches[key] = count;
}

}  // namespace

int main(int argc, char** argv) {
  bench::SideBySideOptions options = bench::parse_side_by_side(argc, argv, g_records, "expr-scan-bench");
  g_records = options.records;
  g_dir = options.dir;
  make_data();

  auto reg = [](const char* name, auto fn) {
    benchmark::RegisterBenchmark(name, fn)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
  };
  reg("scan/dbf/plain", [](benchmark::State& s) { scan_dbf(s, false); });
  reg("scan/dbf/condition", [](benchmark::State& s) { scan_dbf(s, true); });
  reg("scan/dbf/values", [](benchmark::State& s) { scan_dbf(s, true, true); });
  reg("scan/sqlite/plain", [](benchmark::State& s) { scan_sqlite(s, "SELECT count(*) FROM t WHERE +rowid > 0", "sqlite plain"); });
  reg("scan/sqlite/where",
      [](benchmark::State& s) { scan_sqlite(s, "SELECT count(*) FROM t WHERE suma > 5000 AND plati = 1", "sqlite"); });
  bench::TimesReporter reporter;
  bench::run_benchmarks(options, reporter);

  double dbf = reporter.seconds["scan/dbf/condition"], dbf_plain = reporter.seconds["scan/dbf/plain"];
  double sql = reporter.seconds["scan/sqlite/where"], sql_plain = reporter.seconds["scan/sqlite/plain"];
  std::printf("\n%ld records; matches: engine %ld, SQLite %ld%s\n", g_records, g_matches["dbf"], g_matches["sqlite"],
              g_matches["dbf"] == g_matches["sqlite"] ? "" : "  ** DISAGREE **");
  if (dbf > 0 && sql > 0) {
    std::printf("whole scan with the condition: engine %.3f s, SQLite %.3f s, %s\n", dbf, sql,
                reporter.ratio_text("scan/dbf/condition", "scan/sqlite/where").c_str());
    std::printf("what the condition adds: engine %.1f ns/record, SQLite %.1f ns/record\n",
                (dbf - dbf_plain) * 1e9 / g_records, (sql - sql_plain) * 1e9 / g_records);
    std::printf("the condition, tests on the bytes / fields read as values: %s\n",
                reporter.ratio_text("scan/dbf/condition", "scan/dbf/values").c_str());
    // The condition alone, engine over SQLite, within each repetition: by real and CPU time;
    // with the tests on the bytes, and with the fields read as values.
    for (const char* engine : {"scan/dbf/condition", "scan/dbf/values"})
      for (const auto* t : {&reporter.times, &reporter.cpu_times}) {
        std::vector<double> ratios;
        const auto& cond = t->at(engine);
        const auto& plain = t->at("scan/dbf/plain");
        const auto& where = t->at("scan/sqlite/where");
        const auto& sql_rows = t->at("scan/sqlite/plain");
        for (size_t i = 0; i < cond.size() && i < where.size(); ++i)
          if (where[i] > sql_rows[i]) ratios.push_back((cond[i] - plain[i]) / (where[i] - sql_rows[i]));
        bench::TimesReporter::Spread r = bench::TimesReporter::spread(ratios);
        std::printf("the condition alone%s (%s): ratio %.2f (%.2f - %.2f, %zu repetitions)\n",
                    engine == std::string("scan/dbf/values") ? ", fields as values" : "",
                    t == &reporter.times ? "real time" : "CPU time", r.median, r.low, r.high, r.n);
      }
  }
  std::filesystem::remove_all(g_dir);
  return g_matches["dbf"] == g_matches["sqlite"] && g_matches["dbf values"] == g_matches["sqlite"] ? 0 : 1;
}
