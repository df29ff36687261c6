// Speed of the optimiser: a one-row search (the array slope) and a two-row search (slope and
// azimuth of a flat plate) for the largest annual solar energy and life-cycle savings, on one
// thread and on two.
#include <benchmark/benchmark.h>

#include <string>

#include "core/calc/calc_fixture.h"
#include "core/input/input_rows.h"
#include "core/study/optimizer.h"

namespace {

using pvo::model::ProgramState;
using pvo::study::OptimizeResult;

int rowLabelled(const pvo::input::InputWindow& w, const std::string& label) {
  for (int r = 1; r <= w.rowCount(); ++r) {
    if (w.row(r).Label.rfind(label, 0) == 0) return r;
  }
  return 0;
}

/// Arguments: rows varied (1 slope, 2 slope and azimuth), result (0 solar energy, 1 life-cycle
/// savings), threads.
void BM_Optimize(benchmark::State& st) {
  ProgramState s = pvo::testing::makeState(1, 1);
  const pvo::input::InputWindow window = pvo::input::BuildInputWindow(s, 1);
  pvo::study::OptimizeRequest request;
  request.rows.push_back({rowLabelled(window, "Array slope"), 0, 90});
  if (st.range(0) == 2) request.rows.push_back({rowLabelled(window, "Array azimuth"), 0, 180});
  request.result = st.range(1) == 0 ? OptimizeResult::Solar : OptimizeResult::LifeCycleSavings;
  request.threads = static_cast<int>(st.range(2));
  int evaluations = 0;
  for (auto _ : st) {
    const pvo::study::OptimizeOutcome out = pvo::study::RunOptimizer(s, window, request);
    evaluations = out.evaluations;
    benchmark::DoNotOptimize(out.value);
  }
  st.counters["evaluations"] = evaluations;
}
BENCHMARK(BM_Optimize)
    ->ArgNames({"rows", "lcs", "threads"})
    ->ArgsProduct({{1, 2}, {0, 1}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
