// Speed of the hourly check: one hourly year (8760 hours: transposition, array output and load
// balance) for one system, for each sky model, with the year's sun computed beforehand as the
// check does; the time-stamp check of a year; and the year's sun itself.
#include <benchmark/benchmark.h>

#include "core/calc/calc_fixture.h"
#include "core/hourly/epw_fixture.h"
#include "core/hourly/hourly_sim.h"
#include "core/results/calculate.h"

namespace {

using namespace pvo::hourly;

struct Fixture {
  EpwYear year;
  HourlySystem system;
  YearSun sun;
};

Fixture makeFixture(int kind) {
  const pvo::testing::EpwSite site;
  Fixture f{parseEpwYear(pvo::testing::makeEpw(site, pvo::testing::averageDayYear(site, 0.55)),
                         "bench.epw"),
            {},
            {}};
  pvo::model::ProgramState s = pvo::testing::makeState(kind, 1);
  pvo::results::Calculate(s);
  f.system = hourlySystem(s);
  f.sun = yearSun(f.year);
  return f;
}

void BM_HourlyYear(benchmark::State& st) {
  const Fixture f = makeFixture(static_cast<int>(st.range(0)));
  const SkyModel sky = st.range(1) == 0 ? SkyModel::Isotropic : SkyModel::Perez;
  for (auto _ : st) {
    const EnergyTable t = SimulateHourly(f.system, f.year, f.sun, sky, {});
    benchmark::DoNotOptimize(t[0].arrayKWh);
  }
}
BENCHMARK(BM_HourlyYear)
    ->ArgNames({"system", "perez"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_TimeStampCheck(benchmark::State& st) {
  const Fixture f = makeFixture(1);
  for (auto _ : st) benchmark::DoNotOptimize(detectShifts(f.year, f.sun));
}
BENCHMARK(BM_TimeStampCheck)->Unit(benchmark::kMillisecond);

// The sun of every hour of the year for the stamps as they are and moved by -1 and +1 h, once
// per check (the time-stamp test and both skies share it).
void BM_YearSun(benchmark::State& st) {
  const Fixture f = makeFixture(1);
  for (auto _ : st) benchmark::DoNotOptimize(yearSun(f.year).byShift[1].size());
}
BENCHMARK(BM_YearSun)->Unit(benchmark::kMillisecond);

}  // namespace
