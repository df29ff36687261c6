// Speed of the calculations: one performance calculation per system kind and array kind, one
// economics run, and a ten-point parametric sweep (ten performance and economics runs).
#include <benchmark/benchmark.h>

#include "core/calc/calc_fixture.h"
#include "core/calc/calc_inputs.h"
#include "core/calc/performance.h"
#include "core/econ/economics.h"
#include "core/input/input_rows.h"
#include "core/study/parametric_study.h"

namespace {

using pvo::model::ProgramState;

/// The test state of a system kind and array kind, with array items every kind can use
/// (two-axis: item R + 2 is its concentration ratio, so the slope of 1 reads as C = 1).
ProgramState benchState(int kind, int array) {
  pvo::testing::SystemValues v;
  v.arrayItems =
      array == 4 ? std::array<double, 5>{1, 0, 1, 1, 30} : std::array<double, 5>{40, 10, 1, 2, 30};
  return pvo::testing::makeState(kind, array, v);
}

void BM_CalcPerformance(benchmark::State& st) {
  ProgramState s = benchState(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)));
  for (auto _ : st) {
    pvo::calc::CalcPerformance(s);
    benchmark::DoNotOptimize(s.PerfResults[13][0]);
  }
}
BENCHMARK(BM_CalcPerformance)
    ->ArgNames({"system", "array"})
    ->ArgsProduct({{1, 2, 3}, {1, 2, 3, 4}})
    ->Unit(benchmark::kMicrosecond);

void BM_CalcEconomics(benchmark::State& st) {
  ProgramState s = benchState(static_cast<int>(st.range(0)), 1);
  pvo::calc::CalcPerformance(s);
  for (auto _ : st) {
    pvo::econ::CalcEconomics(s);
    benchmark::DoNotOptimize(s.EconResults);
  }
}
BENCHMARK(BM_CalcEconomics)->ArgName("system")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

/// The weather check that every calculation runs first, on a record whose latitude it has
/// seen (its radiation bounds kept), and on one at a new latitude each time.
void BM_WeatherCheck(benchmark::State& st) {
  ProgramState s = benchState(1, 1);
  const bool newLatitude = st.range(0) != 0;
  int k = 0;
  for (auto _ : st) {
    if (newLatitude) {
      s.CurrentDataRec.Latitude = pvo::model::Real48::fromDouble(40 + 0.01 * (k++ % 100));
    }
    pvo::calc::checkLocation(s);
    // A copy: DoNotOptimize may pass a double through a general register and store it back
    // altered, and the kept bound must stay as it is.
    double high = s.WeatherBounds.highKJ[6];
    benchmark::DoNotOptimize(high);
  }
}
BENCHMARK(BM_WeatherCheck)->ArgName("new_latitude")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// What a parametric study does for one curve: ten values of the array area, each with both
/// calculations, the radiation steps shared between the points as the study shares them.
void BM_ParametricSweep(benchmark::State& st) {
  ProgramState s = benchState(1, 1);
  const int areaItem = 9;  // utility interface: n_sys + 1
  for (auto _ : st) {
    pvo::calc::RadiationSteps steps;
    for (int k = 0; k < 10; ++k) {
      s.Params.set(1, 1, areaItem, 10.0 + 10.0 * k);
      pvo::calc::CalcPerformance(s, steps);
      pvo::econ::CalcEconomics(s);
      benchmark::DoNotOptimize(s.EconResults.LifeCycleSavings);
    }
  }
}
BENCHMARK(BM_ParametricSweep)->Unit(benchmark::kMicrosecond);

/// The whole parametric study of one system kind: the slope row from 10 to 60 degrees against
/// Life Cycle Savings (checks, ten calculations with economics, the restored value, the curve).
void BM_ParametricStudy(benchmark::State& st) {
  ProgramState s = benchState(static_cast<int>(st.range(0)), 1);
  const pvo::input::InputWindow window = pvo::input::BuildInputWindow(s, 1);
  int slope = 0;
  for (int r = 1; r <= window.rowCount(); ++r) {
    if (window.row(r).Label.rfind("Array slope", 0) == 0) slope = r;
  }
  const pvo::study::StudyRequest request{slope, 10, 60, pvo::study::StudyResult::LifeCycleSavings};
  for (auto _ : st) {
    const pvo::study::StudyCurve curve = pvo::study::RunStudy(s, window, request);
    benchmark::DoNotOptimize(curve.y);
  }
}
BENCHMARK(BM_ParametricStudy)->ArgName("system")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
