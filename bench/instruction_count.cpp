// The key benchmarks' work without the timing loop, run a fixed number of times, for counting
// instructions under valgrind --tool=callgrind: a count that does not depend on what else the
// machine runs. bench/compare.py runs each workload once and eleven times and reports the
// difference over ten as the instructions of one run.
//
//   pvorvano_bench_count WORKLOAD REPEATS
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "core/calc/calc_fixture.h"
#include "core/calc/performance.h"
#include "core/econ/economics.h"
#include "core/hourly/epw_fixture.h"
#include "core/hourly/hourly_sim.h"
#include "core/input/input_rows.h"
#include "core/results/calculate.h"
#include "core/study/optimizer.h"
#include "core/study/parametric_study.h"

namespace {

using pvo::model::ProgramState;

int rowLabelled(const pvo::input::InputWindow& w, const std::string& label) {
  for (int r = 1; r <= w.rowCount(); ++r) {
    if (w.row(r).Label.rfind(label, 0) == 0) return r;
  }
  return 0;
}

/// A workload: built once, then run `repeats` times; the result is summed so that nothing is
/// left out.
using Workload = std::function<double(int repeats)>;

double calc(int kind, int array, int repeats) {
  ProgramState s = pvo::testing::makeState(kind, array);
  double sum = 0;
  for (int i = 0; i < repeats; ++i) {
    pvo::calc::CalcPerformance(s);
    sum += s.PerfResults[13][0].Solar;
  }
  return sum;
}

double study(const std::string& label, int repeats) {
  ProgramState s = pvo::testing::makeState(1, 1);
  const pvo::input::InputWindow window = pvo::input::BuildInputWindow(s, 1);
  const int row = rowLabelled(window, label);
  const double value = s.Params.get(1, 1, row);
  const pvo::study::StudyRequest request{row, value / 2, value * 1.5,
                                         pvo::study::StudyResult::LifeCycleSavings};
  double sum = 0;
  for (int i = 0; i < repeats; ++i) sum += pvo::study::RunStudy(s, window, request).y[9];
  return sum;
}

double optimize(int repeats) {
  ProgramState s = pvo::testing::makeState(1, 1);
  const pvo::input::InputWindow window = pvo::input::BuildInputWindow(s, 1);
  pvo::study::OptimizeRequest request;
  request.rows.push_back({rowLabelled(window, "Array slope"), 0, 90});
  request.rows.push_back({rowLabelled(window, "Array azimuth"), 0, 180});
  request.result = pvo::study::OptimizeResult::Solar;
  request.threads = 1;
  double sum = 0;
  for (int i = 0; i < repeats; ++i) sum += pvo::study::RunOptimizer(s, window, request).value;
  return sum;
}

double hourly(int repeats) {
  const pvo::testing::EpwSite site;
  const pvo::hourly::EpwYear year = pvo::hourly::parseEpwYear(
      pvo::testing::makeEpw(site, pvo::testing::averageDayYear(site, 0.55)), "bench.epw");
  ProgramState s = pvo::testing::makeState(1, 1);
  pvo::results::Calculate(s);
  const pvo::hourly::HourlySystem system = pvo::hourly::hourlySystem(s);
  const pvo::hourly::YearSun sun = pvo::hourly::yearSun(year);
  double sum = 0;
  for (int i = 0; i < repeats; ++i) {
    sum += pvo::hourly::SimulateHourly(system, year, sun, pvo::hourly::SkyModel::Isotropic, {})[0]
               .arrayKWh;
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, Workload> workloads = {
      {"calc-flat-plate", [](int n) { return calc(1, 1, n); }},
      {"calc-one-axis", [](int n) { return calc(1, 3, n); }},
      {"study-area", [](int n) { return study("Array area", n); }},
      {"study-slope", [](int n) { return study("Array slope", n); }},
      {"optimize-two-rows", optimize},
      {"hourly-utility", hourly},
  };
  const auto found = argc == 3 ? workloads.find(argv[1]) : workloads.end();
  if (found == workloads.end()) {
    std::fprintf(stderr, "usage: pvorvano_bench_count WORKLOAD REPEATS; workloads:");
    for (const auto& [name, _] : workloads) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  std::printf("%.17g\n", found->second(std::atoi(argv[2])));
  return 0;
}
