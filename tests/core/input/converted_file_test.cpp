// A parameter set whose slots are held in the other unit system must calculate what the same
// set held in the current system calculates: building the windows converts the slots, monthly
// values included, without the rounding of the displayed digits.

#include <gtest/gtest.h>

#include <cmath>

#include "core/calc/performance.h"
#include "core/econ/economics.h"
#include "core/input/window_setup.h"
#include "core/model/units.h"
#include "input_fixtures.h"

namespace pvo::input {
namespace {

using model::ProgramState;
using model::UnitSystemType;

// A battery system at 40° N in SI units with a monthly NOCT, an unrounded efficiency and a
// cost per area with decimals, a flat 500 W load and the economics on.
ProgramState batterySite() {
  ProgramState s = testing::utilityWithEconomics();
  s.WType[1] = 2;
  s.CalcSystemType = 2;
  testing::fillSlot(
      s, 1, 2, {1, -991, 0.1234567, 25.3, 4.321, 0.95, 0.9, 20, 12.34, 0.8537, 21.37, 37.3, 8.6});
  s.MonthData[1] = testing::monthValues(1202, 41.3, 0.77);
  s.Params.set(2, 1, 1, 412.37);  // cost per unit area [$/m²]
  s.CurrentDataRec.Latitude = model::Real48::fromDouble(40);
  for (int m = 1; m <= 12; ++m) {
    s.CurrentDataRec.H9[m] = model::Real48::fromDouble(7000 + 1500 * (6 - std::abs(m - 6.5)));
    s.CurrentDataRec.T9[m] = model::Real48::fromDouble(-1 + 2.3 * (6 - std::abs(m - 6.5)));
    s.CurrentDataRec.rho[m] = model::Real48::fromDouble(0.2);
    for (int h = 1; h <= 24; ++h) s.Load[m][h] = 500;
  }
  return s;
}

// The same set with its two slots held in English units, converted independently of the
// input windows (unit kinds by item, as the definition tables give them).
ProgramState heldInEnglish(const ProgramState& si) {
  ProgramState s = si;
  const int systemKinds[] = {0, 1, 6, 1, 6, 37, 1, 1, 9, 38, 1, 4, 2, 2};  // items 0..13
  for (int i = 2; i <= 13; ++i) {
    const double v = si.Params.get(1, 2, i);
    if (v > -990) s.Params.set(1, 2, i, model::siToEnglish(v, systemKinds[i]));
  }
  for (int m = 1; m <= 12; ++m) {
    (*s.MonthData[1])[m] =
        model::Real48::fromDouble(model::siToEnglish((*si.MonthData[1])[m].toDouble(), 6));
  }
  s.Params.set(2, 1, 1, model::siToEnglish(si.Params.get(2, 1, 1), 25));
  s.Params.set(1, 2, 0, 1);
  s.Params.set(2, 1, 0, 1);
  return s;
}

void expectRelative(double actual, double expected) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-9 + 1e-12);
}

TEST(ConvertedFile, CalculatesTheSameResults) {
  ProgramState si = batterySite();
  ProgramState eng = heldInEnglish(si);
  SetupInputSlots(si);
  SetupInputSlots(eng);
  ASSERT_EQ(eng.Params.get(1, 2, 0), 0);

  for (ProgramState* s : {&si, &eng}) {
    calc::CalcPerformance(*s);
    econ::CalcEconomics(*s);
  }
  for (int m = 1; m <= 13; ++m) {
    SCOPED_TRACE(m);
    const auto& a = eng.PerfResults[m][0];
    const auto& b = si.PerfResults[m][0];
    expectRelative(a.Solar, b.Solar);
    expectRelative(a.Efficiency, b.Efficiency);
    expectRelative(a.f, b.f);
    expectRelative(a.Sell, b.Sell);
    expectRelative(a.Buy, b.Buy);
  }
  expectRelative(eng.EconResults.Investment, si.EconResults.Investment);
  expectRelative(eng.EconResults.LifeCycleSavings, si.EconResults.LifeCycleSavings);
  // Converting the displayed digits instead ("0.123", a battery efficiency shown as "1") or
  // leaving the monthly NOCT in °F would move these far beyond the tolerance.
  EXPECT_GT(si.PerfResults[13][0].f, 0);
}

}  // namespace
}  // namespace pvo::input
