// The evaluator alone over a record source in memory: what one evaluation costs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/expr/expression.h"
#include "runtime/expr/record_source.h"
#include "runtime/expr/variables.h"

namespace {

using namespace zarn::expr;

class Rows : public RecordSource {
 public:
  std::vector<double> cena, mnoz;
  std::vector<std::string> nazov;
  size_t pos = 0;
  int field_slot(std::string_view n) const override {
    return n == "CENA" ? 0 : n == "MNOZ" ? 1 : n == "NAZOV" ? 2 : -1;
  }
  void read_field(int slot, Value& out) const override {
    if (slot == 2) out.set_text(nazov[pos]);
    else out.set_number(slot == 0 ? cena[pos] : mnoz[pos]);
  }
  bool deleted() const override { return false; }
  int64_t recno() const override { return static_cast<int64_t>(pos + 1); }
  int64_t reccount() const override { return static_cast<int64_t>(cena.size()); }
  bool eof() const override { return pos >= cena.size(); }
  bool bof() const override { return false; }
};

Rows& rows() {
  static Rows r = [] {
    Rows t;
    for (int i = 0; i < 100000; ++i) {
      t.cena.push_back((i * 7919LL) % 1000);
      t.mnoz.push_back(i % 10);
      t.nazov.push_back("tovar " + std::to_string(i));
    }
    return t;
  }();
  return r;
}

void run(benchmark::State& state, const char* text) {
  Rows& t = rows();
  SingleArea area(t, "t");
  VariableRegistry vars;
  vars.set("hranica", Value::numeric(500));
  Context ctx;
  ctx.areas = &area;
  ctx.variables = &vars;
  Expression e = Expression::compile(text);
  for (auto _ : state) {
    int n = 0;
    for (t.pos = 0; t.pos < t.cena.size(); ++t.pos) n += e.test(ctx);
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(t.cena.size()));
}

void BM_TwoFieldCondition(benchmark::State& s) { run(s, "cena > 500 .AND. mnoz < 3"); }
void BM_ConditionWithVariable(benchmark::State& s) { run(s, "cena > m.hranica .OR. mnoz = 0"); }
void BM_TextCondition(benchmark::State& s) { run(s, "LEFT(nazov, 7) = 'tovar 9' .AND. !DELETED()"); }
void BM_Arithmetic(benchmark::State& s) { run(s, "ROUND(cena * 1.2 + mnoz / 4, 2) > 300"); }

BENCHMARK(BM_TwoFieldCondition);
BENCHMARK(BM_ConditionWithVariable);
BENCHMARK(BM_TextCondition);
BENCHMARK(BM_Arithmetic);

}  // namespace
