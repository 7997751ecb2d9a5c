// Writes the append benchmark's table of values, appended exclusively as the benchmark does,
// so that two builds of the table engine can be compared byte for byte (same_tables.sh).
//
//   build/bench/dbf_values_table OUT.DBF [records]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "bench/runtime/dbf/bench_rows.h"
#include "runtime/dbf/table.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.DBF [records]\n", argv[0]);
    return 2;
  }
  const long records = argc > 2 ? std::atol(argv[2]) : 100000;
  try {
    auto table = runtime::dbf::Table::create(argv[1], bench_rows::bench_fields());
    std::vector<runtime::dbf::Value> values(10);
    for (long i = 1; i <= records; ++i) {
      bench_rows::set_values(values, bench_rows::make_row(i));
      table->append(values);
    }
    table->close();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
