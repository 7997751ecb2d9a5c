// The browse grid over 1 000 000 records in the order of a tag on a character key: opening the
// grid (model, columns, first page), page down, the last and the first record, and a jump by a
// seek, each beside the floor: the same number of records read straight from the table engine
// by skipping in the same order and taking their fields.
//
//   build/bench/area_grid_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/dbf/table.h"
#include "runtime/index/table_indexes.h"
#include "runtime/ui/area_grid.h"
#include "runtime/workarea/work_areas.h"

namespace {

constexpr int RECORDS = 1'000'000;
constexpr int PAGE = 30;

std::string g_dir, g_path;

void make_table() {
  char templ[] = "/tmp/area_grid_bench_XXXXXX";
  g_dir = mkdtemp(templ);
  g_path = g_dir + "/polozky.dbf";
  std::atexit([] {
    for (const char* f : {"/polozky.dbf", "/polozky.cdx"}) unlink((g_dir + f).c_str());
    rmdir(g_dir.c_str());
  });
  auto t = runtime::dbf::Table::create(
      g_path, {{"KOD", 'C', 10}, {"NAZOV", 'C', 30}, {"SUMA", 'N', 12, 2}, {"DATUM", 'D', 8}});
  std::vector<runtime::dbf::Value> v(4);
  for (int i = 0; i < RECORDS; ++i) {
    char kod[16];
    std::snprintf(kod, sizeof kod, "%09d", int((int64_t(i) * 7919) % RECORDS));
    v[0] = runtime::dbf::Value::text(kod);
    v[1] = runtime::dbf::Value::text("Polozka cislo " + std::to_string(i));
    v[2] = runtime::dbf::Value::number(i * 0.5);
    v[3] = runtime::dbf::Value::date(2460000 + i % 365);
    t->append(v);
  }
  runtime::index::TableIndexes ix(*t);
  ix.create_tag({"kod", "kod"});
}

struct Open {
  runtime::workarea::WorkAreas areas;
  std::unique_ptr<zarn::ui::AreaGrid> grid;
  Open() {
    areas.use(g_path, {.alias = "POLOZKY", .exclusive = false});
    areas.current_area().set_order("kod");
    areas.current_area().go_top();
  }
  void open_grid() {
    auto* model = new zarn::ui::AreaGridModel(areas, "POLOZKY");
    model->set_mark_column(true);
    model->set_page_rows(PAGE);
    model->set_columns({{"Kod", "kod", 10, ""}, {"Nazov", "nazov", 30, ""},
                        {"Suma", "suma", 12, ""}, {"Datum", "datum", 10, ""}});
    grid = std::make_unique<zarn::ui::AreaGrid>(model);
    model->follow();
  }
};

// The floor: PAGE records read in the order, every field taken.
void read_page(runtime::workarea::WorkArea& a) {
  runtime::dbf::Table& t = a.table();
  for (int r = 0; r < PAGE && !a.eof(); ++r, a.skip(1))
    for (int f = 0; f < 4; ++f) benchmark::DoNotOptimize(t.value(f));
}

void BM_Floor_OnePage(benchmark::State& state) {
  Open o;
  auto& a = o.areas.current_area();
  for (auto _ : state) {
    a.go_top();
    read_page(a);
  }
}
BENCHMARK(BM_Floor_OnePage)->Unit(benchmark::kMillisecond);

void BM_Grid_Open(benchmark::State& state) {
  Open o;
  for (auto _ : state) o.open_grid();
}
BENCHMARK(BM_Grid_Open)->Unit(benchmark::kMillisecond);

void BM_Grid_PageDown(benchmark::State& state) {
  Open o;
  o.open_grid();
  auto* m = o.grid->grid_model();
  for (auto _ : state) {
    m->page(1);
    if (m->top_recno() == 0) m->first();
  }
}
BENCHMARK(BM_Grid_PageDown)->Unit(benchmark::kMillisecond);

void BM_Grid_EndThenHome(benchmark::State& state) {
  Open o;
  o.open_grid();
  auto* m = o.grid->grid_model();
  for (auto _ : state) {
    m->last();
    m->first();
  }
}
BENCHMARK(BM_Grid_EndThenHome)->Unit(benchmark::kMillisecond);

void BM_Grid_SeekJump(benchmark::State& state) {
  Open o;
  o.open_grid();
  auto* m = o.grid->grid_model();
  auto& a = o.areas.current_area();
  int i = 0;
  for (auto _ : state) {
    char kod[16];
    std::snprintf(kod, sizeof kod, "%09d", int((int64_t(i++) * 104729) % RECORDS));
    a.seek(zarn::expr::Value::character(kod));
    m->follow();
  }
}
BENCHMARK(BM_Grid_SeekJump)->Unit(benchmark::kMillisecond);

// The thumb after a movement (an estimate until the thumb is taken), and taking the thumb the
// first time, which builds the list of the order's places once.
void BM_Grid_Thumb(benchmark::State& state) {
  Open o;
  o.open_grid();
  for (auto _ : state) benchmark::DoNotOptimize(o.grid->grid_model()->thumb());
}
BENCHMARK(BM_Grid_Thumb)->Unit(benchmark::kMillisecond);

void BM_Grid_TakeThumbFirstTime(benchmark::State& state) {
  Open o;
  o.open_grid();
  for (auto _ : state) {
    o.grid->grid_model()->forget_places();
    o.grid->grid_model()->build_places();
  }
}
BENCHMARK(BM_Grid_TakeThumbFirstTime)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  make_table();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
