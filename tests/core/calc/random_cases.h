#pragma once
// Random valid inputs of the performance calculation and the economics, each built from its
// own seed so that a failing case is reproduced by its number: every system kind, array kind
// and unit system; monthly values in the system and economics windows; values at the edges of
// each row's accepted range (the input window's checks, integer-rounded rules included);
// latitudes from -66° to 70° (polar nights and midnight suns); months and hours without load.
// Now and then a concentration ratio of 0 or less, which the calculation refuses (`refusable`).

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <utility>

#include "core/calc/calc_fixture.h"
#include "core/calc/solar.h"
#include "core/model/state.h"
#include "core/weather/weather_ranges.h"

namespace pvo::calc::random_cases {

using model::ProgramState;
using model::UnitSystemType;

/// Pseudo test type of the concentration ratio rows.
constexpr int kConcentration = 105;

class CaseMaker {
 public:
  explicit CaseMaker(std::uint64_t seed) : rng_(seed) {}

  double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }
  int pick(int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng_); }
  bool chance(double p) { return uniform(0, 1) < p; }

  /// A value accepted by the input window's rule for test type `t`, often at an edge.
  double valid(int t) {
    switch (t) {
      case 1:  // 0 < v <= 1
        return edge({1e-6, 1.0}, 0.0, 1.0, 1e-6);
      case 2:  // 0 <= round(v) <= 39
        return edge({-0.5, 0.0, 39.0, 39.49}, -0.5, 39.49);
      case 6:  // v > 0
        return edge({1e-6, 100.0}, 1e-3, 20.0);
      case 7:  // v >= 0
        return edge({0.0, 1e4}, 0.0, 200.0);
      case 8:  // 0 <= round(v) <= 100
      case 20:
        return edge({-0.5, 0.0, 100.0, 100.49}, -0.5, 100.49);
      case 13:  // 0 <= round(v) <= 180
        return edge({-0.5, 0.0, 90.0, 180.0, 180.49}, -0.5, 180.49);
      case 21:  // -180 <= round(v) <= 180: azimuths, negative east of south
        return edge({-180.49, -90.0, 0.0, 90.0, 180.49}, -180.49, 180.49);
      case kConcentration:  // test type 7 or 13, with 0 and below (refused) now and then
        if (chance(0.01)) return pick(0, 1) == 0 ? 0.0 : -0.4;
        return edge({0.05, 1.0, 180.49}, 0.05, 40.0);
      case 19:  // 1 <= round(v) <= 24
        return edge({0.51, 1.0, 24.0, 24.49}, 0.51, 24.49);
      default:  // no check
        return edge({-40.0, 20.0, 68.0, 150.0}, -40.0, 150.0);
    }
  }

 private:
  double edge(std::initializer_list<double> edges, double lo, double hi, double clampLo = -1e300) {
    if (chance(0.25)) {
      const int i = pick(0, static_cast<int>(edges.size()) - 1);
      return std::max(clampLo, *(edges.begin() + i));
    }
    return std::max(clampLo, uniform(lo, hi));
  }

  std::mt19937_64 rng_;
};

/// Item numbers of the concentration ratio by array kind (after n_sys), 0 for the flat plate.
inline int concentrationItem(int array, int n) {
  switch (array) {
    case 2:
      return n + 5;
    case 3:
      return n + 4;
    case 4:
      return n + 2;
  }
  return 0;
}

struct Built {
  ProgramState state;
  bool refusable = false;  // holds an input the calculation is documented to refuse
  std::string summary;
};

/// The random case of `seed`. A `forcedKind` (1..3) or `forcedArray` (1..4) other than 0 takes
/// the place of the drawn one; the rest of the case is drawn as without it.
inline Built buildCase(std::uint64_t seed, int forcedKind = 0, int forcedArray = 0) {
  CaseMaker r(seed);
  Built b;
  int kind = r.pick(1, 3);
  int array = r.pick(1, 4);
  if (forcedKind != 0) kind = forcedKind;
  if (forcedArray != 0) array = forcedArray;
  const bool english = r.chance(0.5);
  ProgramState s = pvo::testing::makeState(kind, array);
  s.Units = english ? UnitSystemType::Eng : UnitSystemType::SI;
  const int n = kind == 2 ? 10 : 8;

  // Weather: radiation from a clearness index (or, now and then, any radiation the top of the
  // atmosphere allows: the calculation refuses more), valid in the current unit system.
  const double latitude = r.uniform(-66, 70);
  s.CurrentDataRec.Latitude = model::Real48::fromDouble(latitude);
  const Site site = makeSite(latitude);
  for (std::size_t m = 1; m <= 12; ++m) {
    MonthSunInput in;
    in.declinationDeg = model::kMonthlyDeclinationDeg[m - 1];
    in.cosDeclination = s.CosDecl[m];
    in.sinDeclination = s.SinDecl[m];
    const MonthSolar sun = solarMonthStep(site, in);
    double h = sun.sunRises ? r.uniform(0, 0.85) * sun.extraterrestrialDaily : 0;
    if (r.chance(0.1))
      h = r.uniform(
          0, weather::weatherRange(1, static_cast<int>(m), latitude, UnitSystemType::SI).high);
    if (r.chance(0.03)) h = 0;
    double t = r.uniform(-40, 45);
    if (english) {
      h *= 0.088;
      t = t * 1.8 + 32;
    }
    s.CurrentDataRec.H9[m] = model::Real48::fromDouble(h);
    s.CurrentDataRec.T9[m] = model::Real48::fromDouble(t);
    s.CurrentDataRec.rho[m] = model::Real48::fromDouble(r.uniform(0, 1));
  }

  // System rows by test type; rows that may be monthly sometimes are.
  const int systemTests[] = {0, 0, 0, 1, 0, 8, 1, 1, 20, 7, 1};
  int slot = 1;
  auto setRow = [&](int w, int t, int item, int testType, bool canBeMonthly) {
    if (canBeMonthly && slot <= 18 && r.chance(0.15)) {
      std::array<double, 12> v{};
      for (double& x : v) x = r.valid(testType);
      pvo::testing::setMonthly(s, slot++, w, t, item, v);
    } else {
      s.Params.set(w, t, item, r.valid(testType));
    }
  };
  for (int item = 2; item <= n; ++item) setRow(1, kind, item, systemTests[item], true);
  // Array rows: area (-7), then by kind.
  s.Params.set(1, kind, n + 1, r.valid(7));
  switch (array) {
    case 1:
      setRow(1, kind, n + 2, 13, true);
      setRow(1, kind, n + 3, 21, true);
      break;
    case 2:
      setRow(1, kind, n + 2, 13, true);
      setRow(1, kind, n + 3, 21, true);
      s.Params.set(1, kind, n + 4, r.pick(1, 2));
      setRow(1, kind, n + 5, kConcentration, true);
      setRow(1, kind, n + 6, 13, true);
      break;
    case 3:
      setRow(1, kind, n + 2, 13, true);
      setRow(1, kind, n + 3, 21, true);
      setRow(1, kind, n + 4, kConcentration, true);
      break;
    case 4:
      setRow(1, kind, n + 2, kConcentration, true);
      break;
  }
  if (const int c = concentrationItem(array, n)) {
    const double v = s.Params.get(1, kind, c);
    if (v <= -990) {
      const auto& values = *s.MonthData[static_cast<std::size_t>(-v - 990 + 0.5)];
      for (std::size_t m = 1; m <= 12; ++m) b.refusable |= values[m].toDouble() <= 0;
    } else {
      b.refusable = v <= 0;
    }
  }

  // Load: zero months and zero hours among random loads.
  for (std::size_t m = 1; m <= 12; ++m) {
    const bool noLoad = r.chance(0.1);
    for (std::size_t h = 1; h <= 24; ++h) {
      s.Load[m][h] = noLoad || r.chance(0.1) ? 0.0 : r.uniform(0, 5000);
    }
  }

  // Economics rows by test type (choice rows 1 or 2, months 1..12).
  const int econTests[] = {0, 6, 6, 2, 8, 8,  2, 8, 8, 8, 8,  8,  8, 8, 0,
                           8, 7, 8, 7, 0, 18, 7, 8, 0, 6, 19, 19, 0, 0, 6};
  for (int item = 1; item <= 29; ++item) {
    const int t = econTests[item];
    if (item == 14 || item == 19 || item == 23) {
      s.Params.set(2, 1, item, r.pick(1, 2));
    } else if (item == 27 || item == 28) {
      s.Params.set(2, 1, item, r.pick(1, 12));
    } else if (item == 20) {
      s.Params.set(2, 1, item, r.chance(0.5) ? -1008 : r.uniform(-5, 10));
    } else {
      setRow(2, 1, item, t, item == 21 || item == 24 || item == 25 || item == 26 || item == 29);
    }
  }
  for (std::size_t y = 1; y <= 10; ++y) {
    s.Schedules[2][y] = model::Real48::fromDouble(r.uniform(0, 30));
  }

  std::ostringstream os;
  os << "seed " << seed << ": system " << kind << ", array " << array
     << (english ? ", English" : ", SI") << ", latitude " << latitude;
  b.summary = os.str();
  b.state = std::move(s);
  return b;
}

}  // namespace pvo::calc::random_cases
