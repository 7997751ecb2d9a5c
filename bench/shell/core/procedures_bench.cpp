#include <benchmark/benchmark.h>

#include "runtime/expr/command.h"
#include "shell/core/guard.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"

using namespace zarn;

namespace {

int g_calls = 0;

void DirectFunction(benchmark::State& state) {
  std::function<void()> f = [] { ++g_calls; };
  for (auto _ : state) f();
  benchmark::DoNotOptimize(g_calls);
}
BENCHMARK(DirectFunction);

void CallByName(benchmark::State& state) {
  core::Procedures procs;
  procs.add("zmen_r_s", [] { ++g_calls; });
  for (auto _ : state) benchmark::DoNotOptimize(procs.call("zmen_r_s"));
}
BENCHMARK(CallByName);

void CallUnregistered(benchmark::State& state) {
  core::Procedures procs;
  for (auto _ : state) benchmark::DoNotOptimize(procs.call("uctujx"));
}
BENCHMARK(CallUnregistered);

void CallInTheProgramOfAPublic(benchmark::State& state) {
  core::Procedures procs;
  core::ModuleProcedures module("UC", procs);
  module.add("ucdef.vyber", [] { ++g_calls; });
  publics().vars.set("proc_def", Value::character("UCDEF"));
  const Value letter = Value::character("E");
  for (auto _ : state) benchmark::DoNotOptimize(procs.call("proc_def.vyber", {letter}));
}
BENCHMARK(CallInTheProgramOfAPublic);

void CommandTextCall(benchmark::State& state) {
  core::Procedures procs;
  procs.add("zmen_r_s", [] { ++g_calls; });
  expr::Context ctx = core::run_context();
  ctx.procedures = &procs.table();
  const expr::Command c = expr::Command::compile("zmen_r_s()");
  for (auto _ : state) c.run(ctx);
}
BENCHMARK(CommandTextCall);

void GuardedStatement(benchmark::State& state) {
  for (auto _ : state) core::guard([] { ++g_calls; });
  benchmark::DoNotOptimize(g_calls);
}
BENCHMARK(GuardedStatement);

}  // namespace
