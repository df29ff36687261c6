// Speed of the solar position algorithm: the full algorithm for one instant, the date-dependent
// nodes of one day, and one position interpolated from them (what an hour of the hourly check
// costs once the day's nodes are known).
#include <benchmark/benchmark.h>

#include "core/hourly/solar_position.h"

namespace {

using namespace pvo::hourly;

SpaSite golden() {
  SpaSite s;
  s.latitudeDeg = 39.742476;
  s.longitudeDeg = -105.1786;
  s.elevationM = 1830.14;
  s.pressureMbar = 820;
  s.temperatureC = 11;
  return s;
}

void BM_SolarPositionFull(benchmark::State& st) {
  const SpaSite site = golden();
  double jd = julianDay(2003, 10, 17.8128);
  for (auto _ : st) {
    benchmark::DoNotOptimize(solarPosition(jd, 67, site).zenithDeg);
    jd += 1.0 / 24;
  }
}
BENCHMARK(BM_SolarPositionFull)->Unit(benchmark::kMicrosecond);

void BM_SunDayNodes(benchmark::State& st) {
  double day = julianDay(2003, 1, 1);
  for (auto _ : st) {
    benchmark::DoNotOptimize(sunDayNodes(day, 67).declinationDeg[1]);
    day += 1;
  }
}
BENCHMARK(BM_SunDayNodes)->Unit(benchmark::kMicrosecond);

void BM_SolarPositionInterpolated(benchmark::State& st) {
  const SpaSite site = golden();
  const double day = julianDay(2003, 10, 17);
  const SunDayNodes nodes = sunDayNodes(day, 67);
  int hour = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(
        interpolatedSolarPosition(nodes, day + (hour + 0.5) / 24, site).zenithDeg);
    hour = (hour + 1) % 24;
  }
}
BENCHMARK(BM_SolarPositionInterpolated)->Unit(benchmark::kMicrosecond);

}  // namespace
