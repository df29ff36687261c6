// Property: for any valid input, every result the calculations put into a table is a finite
// number, the solar fraction stays within 0..100 % and nothing negative is bought.
//
// 20 000 random inputs (random_cases.h): every system kind, array kind and unit system, monthly
// values, values at the edges of each row's accepted range, polar nights and midnight suns,
// months and hours without load.
#include <gtest/gtest.h>

#include <cmath>

#include "core/calc/performance.h"
#include "core/calc/random_cases.h"
#include "core/econ/economics.h"
#include "core/model/errors.h"

namespace pvo::calc {
namespace {

using model::ProgramState;
using random_cases::buildCase;
using random_cases::Built;

::testing::AssertionResult checkTables(const ProgramState& s) {
  auto bad = [](const char* what, int i, int j, double v) {
    return ::testing::AssertionFailure() << what << "[" << i << "][" << j << "] = " << v;
  };
  for (int m = 1; m <= 13; ++m) {
    for (int h = 0; h <= (m == 13 ? 0 : 24); ++h) {
      const auto& c = s.PerfResults[static_cast<std::size_t>(m)][static_cast<std::size_t>(h)];
      for (double v : {c.Solar, c.Efficiency, c.Load, c.f, c.Sell, c.Buy}) {
        if (!std::isfinite(v)) return bad("PerfResults", m, h, v);
      }
      // Rounding of the load-level weights may leave a fraction a hair outside 0..100.
      if (c.f < -1e-9 || c.f > 100 + 1e-9) return bad("PerfResults f", m, h, c.f);
      if (c.Buy < -1e-9 * (1 + c.Load)) return bad("PerfResults Buy", m, h, c.Buy);
      if (c.Sell < -1e-9 * (1 + c.Load)) return bad("PerfResults Sell", m, h, c.Sell);
      if (m < 13) {
        const auto mi = static_cast<std::size_t>(m);
        const auto hi = static_cast<std::size_t>(h);
        if (!std::isfinite(s.SoldTable[mi][hi])) return bad("SoldTable", m, h, s.SoldTable[mi][hi]);
        if (!std::isfinite(s.BoughtTable[mi][hi])) {
          return bad("BoughtTable", m, h, s.BoughtTable[mi][hi]);
        }
      }
    }
  }
  const auto& e = s.EconResults;
  for (double v :
       {e.FirstYearCostNoPV, e.FirstYearCostPV, e.FirstYearSoldValue, e.Investment,
        e.DownPaymentNet, e.MortgagePayment, e.ResaleValue, e.AnnualizedPayment, e.LifeCycleSavings,
        e.LCCElectricity, e.LCCEquipment, e.LCCTotal, e.DownPayment, e.PWMortgage, e.PWMaintIns,
        e.PWPropertyTax, e.PWInterest, e.PWDepreciation, e.TaxCredit}) {
    if (!std::isfinite(v)) return ::testing::AssertionFailure() << "EconResults " << v;
  }
  const int years = static_cast<int>(std::nearbyint(s.Params.get(2, 1, 3)));
  for (int y = 0; y <= years + 1; ++y) {
    for (int c = 0; c < 6; ++c) {
      const double v = s.CashFlow[static_cast<std::size_t>(y)][static_cast<std::size_t>(c)];
      if (!std::isfinite(v)) return bad("CashFlow", y, c, v);
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(FiniteResultsProperty, RandomValidInputs) {
  constexpr int kCases = 20000;
  int refused = 0;
  for (int i = 0; i < kCases; ++i) {
    Built b = buildCase(0x5eed0000u + static_cast<std::uint64_t>(i));
    ProgramState& s = b.state;
    try {
      CalcPerformance(s);
    } catch (const InputError& e) {
      // Only the documented refusal of a concentration ratio of 0 or less may happen here.
      ASSERT_TRUE(b.refusable) << b.summary << ": " << e.what();
      ++refused;
      continue;
    }
    ASSERT_FALSE(b.refusable) << b.summary << ": a concentration ratio <= 0 was calculated";
    ASSERT_NO_THROW(econ::CalcEconomics(s)) << b.summary;
    ASSERT_TRUE(checkTables(s)) << b.summary;
  }
  // The refusals are a small part of the cases, not the way the property holds.
  EXPECT_LT(refused, kCases / 20);
}

}  // namespace
}  // namespace pvo::calc
