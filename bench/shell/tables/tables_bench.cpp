// The system tables' slow paths: an upgrade of a 100 000-record table (built beside it, copied,
// counted, renamed over it), next to copying the same file (the floor of any rewrite), and the
// rebuild of the user table's index file over 2 000 users.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "runtime/dbf/table.h"
#include "runtime/disk/drive_map.h"
#include "runtime/disk/replace_file.h"
#include "shell/core/run_context.h"
#include "shell/tables/catalogue.h"
#include "shell/tables/maintenance_session.h"
#include "shell/tables/opener.h"
#include "shell/tables/opener_state.h"
#include "shell/tables/upgrade.h"

namespace {

using runtime::dbf::Value;

const std::vector<runtime::dbf::FieldSpec> kOldEuro = {
    {"pocit", 'L', 1}, {"typ_kurzu", 'N', 1}, {"k_euro", 'N', 15, 4}, {"k_mena", 'C', 3}, {"k_desb", 'N', 2}};

struct Installation {
  std::filesystem::path dir;
  Installation() {
    dir = std::filesystem::temp_directory_path() / ("zarn-bench-" + std::to_string(getpid()));
    for (const char* d : {"zarn/vavuvuza", "zarn/obrazy", "zarn/firma/data", "zarn/firma/indexy", "zarn/firma/work"})
      std::filesystem::create_directories(dir / d);
    zarn::Installation inst;
    runtime::disk::DriveMap drives;
    drives.map_drive('C', dir);
    zarn::tables::start_maintenance_session(inst, drives);
    zarn::tables::enter_company("FIRMA", "WORK");
  }
  ~Installation() { std::filesystem::remove_all(dir); }
  std::string file(const char* below) const { return (dir / below).string(); }
};

Installation& installation() {
  static Installation inst;
  return inst;
}

void write_old_euro(const std::string& path, int records) {
  auto t = runtime::dbf::Table::create(path, kOldEuro);
  for (int i = 0; i < records; ++i)
    t->append({Value::logical(true), Value::number(1), Value::number(30.126), Value::text("EUR"), Value::number(2)});
}

void BM_Upgrade100k(benchmark::State& state) {
  const std::string path = installation().file("zarn/firma/data/sk_euro.dbf");
  const std::string old = installation().file("old.dbf");
  write_old_euro(old, 100000);
  const auto fields = zarn::tables::structure_of(*zarn::tables::find_table("sk_euro"));
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(old, path, std::filesystem::copy_options::overwrite_existing);
    state.ResumeTiming();
    zarn::tables::transfor(path, fields, 1250);
  }
}
BENCHMARK(BM_Upgrade100k)->Unit(benchmark::kMillisecond);

void BM_CopyFile100k(benchmark::State& state) {
  const std::string old = installation().file("old.dbf");
  const std::string copy = installation().file("copy.dbf");
  if (!std::filesystem::exists(old)) write_old_euro(old, 100000);
  for (auto _ : state) runtime::disk::copy_file(old, copy);
}
BENCHMARK(BM_CopyFile100k)->Unit(benchmark::kMillisecond);

void BM_UserIndexRebuild2000(benchmark::State& state) {
  zarn::tables::set_exist_f(true);
  zarn::tables::zarn_ot_("uzivatel");
  auto& users = zarn::core::work_areas().find("uzivatel")->table();
  for (int i = 0; users.record_count() < 2000; ++i) {
    users.go_to(1);
    std::vector<Value> row;
    for (int f = 0; f < users.field_count(); ++f) row.push_back(Value::text(users.raw(f)));
    for (int f = 0; f < users.field_count(); ++f)
      if (users.field(f).type != 'C') row[static_cast<size_t>(f)] = users.value(f);
    row[1] = Value::text(std::to_string(100000 + i).substr(0, 8));
    users.append(row);
  }
  zarn::tables::close_table("uzivatel");
  const std::string index = installation().file("zarn/vavuvuza/uziv.cdx");
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(index);
    state.ResumeTiming();
    zarn::tables::set_exist_f(false);
    zarn::tables::zarn_ot_("uzivatel");
    state.PauseTiming();
    zarn::tables::close_table("uzivatel");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UserIndexRebuild2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
