// Life-cycle economics: present-worth factors, time-of-use rules, rebates, financing, the cash
// flow, monthly economics rows, and the inputs the economics refuses.
#include "core/econ/economics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/calc/calc_fixture.h"
#include "core/calc/performance.h"

namespace pvo::econ {
namespace {

using model::ProgramState;
using pvo::testing::defaultEconomics;
using pvo::testing::expectInputError;
using pvo::testing::makeState;
using pvo::testing::setEconomics;
using pvo::testing::setMonthly;

/// A calculated state with economics items `e`.
ProgramState calculated(int kind, const std::array<double, 30>& e = defaultEconomics()) {
  ProgramState s = makeState(kind, 1);
  setEconomics(s, e);
  calc::CalcPerformance(s);
  return s;
}

double cashFlowTotal(const ProgramState& s, int column) {
  return s.CashFlow[static_cast<std::size_t>(s.Params.get(2, 1, 3) + 1)]
                   [static_cast<std::size_t>(column)];
}

TEST(PresentWorthFactor, WorkedValues) {
  struct Case {
    int n;
    double i, d, expected;
  } cases[] = {
      {10, 0, 0, 10},  {10, 5, 5, 10 / 1.05}, {10, 0, 10, 6.1445671},  // (1 - 1.1^-10) * 100 / 10
      {0, 3, 8, 0},    {1, 3, 8, 1 / 1.08},  // one payment of 1 at the end of year 1
      {2, 10, 0, 2.1},                       // 1 + 1.1, undiscounted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.n << " " << c.i << " " << c.d);
    EXPECT_NEAR(PWF(c.n, c.i, c.d), c.expected, 1e-7);
  }
  EXPECT_EQ(Power(0, 2), 0);
  EXPECT_EQ(Power(-2, 2), 0);
  EXPECT_NEAR(Power(2, 10), 1024, 1e-10);
}

TEST(OnPeak, HoursAndMonths) {
  struct Case {
    double start, stop;
    int index;
    bool on;
  } cases[] = {
      {12, 18, 11, false}, {12, 18, 12, true}, {12, 18, 17, true}, {12, 18, 18, false},
      {20, 6, 19, false},  {20, 6, 20, true},  {20, 6, 24, true},  {20, 6, 1, true},
      {20, 6, 5, true},    {20, 6, 6, false},  {7, 7, 1, true},    {7, 7, 24, true},
      {11, 3, 12, true},   {11, 3, 1, true},   {11, 3, 3, false},  {6, 9, 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << ".." << c.stop << " at " << c.index);
    EXPECT_EQ(isOnPeak(c.index, c.start, c.stop), c.on);
  }
}

TEST(Rebate, Tiers) {
  struct Case {
    double investment, max1, max2, expected;
  } cases[] = {
      {10000, 5000, 8000, 1800},  // 0.30 * 5000 + 0.10 * 3000
      {6000, 5000, 8000, 1600},   // tier 2 holds the 1000 above tier 1
      {3000, 5000, 8000, 900},    // below tier 1: no tier-2 base
      {10000, 5000, 4000, 1500},  // tier 2 below tier 1: no tier-2 base
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.investment);
    EXPECT_NEAR(rebate(c.investment, RebateTiers{30, c.max1, 10, c.max2}), c.expected, 1e-9);
  }
}

TEST(FirstYearValues, TimeOfUseWeights) {
  // Peak schedule on, r_p = 2, hours 12 to 18, months 6 to 9 (the stop values are off-peak):
  // 1 kW in hour 12 and hour 18 of June, hour 12 of September and hour 17 of August.
  ProgramState s = makeState(1, 1);
  auto e = defaultEconomics();
  e[23] = 1;  // peak schedule "Yes"
  e[24] = 2;
  e[25] = 12;
  e[26] = 18;
  e[27] = 6;
  e[28] = 9;
  setEconomics(s, e);
  for (auto& row : s.Load) row.fill(0);
  s.Load[6][12] = s.Load[6][18] = s.Load[9][12] = s.Load[8][17] = 1000;
  s.BoughtTable = {};
  s.SoldTable = {};
  s.BoughtTable[6][12] = 10;  // on-peak
  s.BoughtTable[6][11] = 10;  // off-peak
  s.SoldTable[7][13] = 4;     // on-peak
  const EconParams p = readEconParams(s);
  const double price = p.pricePerKWh[1];  // 0.1 $/kWh as the store holds it
  EXPECT_NEAR(price, 0.1, 1e-12);
  // 0.1 $/kWh * (30 * 2 + 30 + 30 + 31 * 2) kWh.
  const FirstYearValues v = firstYearValues(s, p, 1);
  EXPECT_NEAR(v.costNoPV, price * 182, 1e-12);
  EXPECT_NEAR(v.bought, price * (20 + 10), 1e-12);
  EXPECT_NEAR(v.sold, price * p.sellBuyRatio[1] * 8, 1e-12);
  // Stand-alone excess has no value; battery storage prices monthly totals without peaks.
  EXPECT_EQ(firstYearValues(s, p, 3).sold, 0);
  s.PerfResults[6][0].Load = 100;
  s.PerfResults[6][0].Buy = 40;
  const FirstYearValues b = firstYearValues(s, p, 2);
  EXPECT_NEAR(b.costNoPV, price * 100, 1e-12);
  EXPECT_NEAR(b.bought, price * 40, 1e-12);
  EXPECT_EQ(b.sold, 0);
}

TEST(CalcEconomics, CashFlowPresentWorthEqualsLifeCycleSavings) {
  // Two independent routes to the same number: the present-worth factors and the sum of the
  // discounted yearly cash flow. They agree whenever the loan runs its term within the
  // period and, for a commercial system, the ten-year schedule lies within it.
  struct Case {
    const char* name;
    std::array<double, 30> e;
  } cases[] = {{"residential with mortgage and income tax", defaultEconomics()},
               {"commercial, schedule depreciation, rebates",
                [] {
                  auto e = defaultEconomics();
                  e[14] = 1;
                  e[19] = 1;
                  e[20] = -1008;  // the schedule
                  return e;
                }()},
               {"no loan, no tax, growth equal to discount", [] {
                  auto e = defaultEconomics();
                  e[4] = 100;
                  e[10] = 0;
                  e[22] = 6;
                  return e;
                }()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramState s = calculated(1, c.e);
    CalcEconomics(s);
    const auto& r = s.EconResults;
    EXPECT_NEAR(cashFlowTotal(s, 5), r.LifeCycleSavings, 1e-8 * std::abs(r.Investment));
    EXPECT_NEAR(r.LCCTotal, r.LCCEquipment + r.LCCElectricity, 1e-9);
    EXPECT_NEAR(r.AnnualizedPayment, r.LCCTotal / PWF(20, 0, 6), 1e-9);
    EXPECT_NEAR(r.DownPaymentNet, r.DownPayment - r.TaxCredit, 1e-9);
    EXPECT_NEAR(r.ResaleValue, 0.10 * r.Investment, 1e-9);
    EXPECT_EQ(s.Load[0][0], r.FirstYearCostNoPV);
    // 500 $/m² * 20 m² + 2000 $.
    EXPECT_EQ(r.Investment, 12000);
    EXPECT_EQ(s.ArrayArea, 20);
  }
}

TEST(CalcEconomics, HandCalculatedTwoYears) {
  // N = 2, d = 10 %, paid in cash, 1 % maintenance, no taxes, no resale, price 0.1 $/kWh
  // without growth: C_1 = 0.1 * AnnualLoad, B_1 = 0.1 * bought, S_1 = 0.1 * 0.5 * sold.
  auto e = defaultEconomics();
  e[3] = 2;
  e[4] = 100;
  e[7] = 10;
  e[9] = 0;
  e[10] = 0;
  e[11] = 0;
  e[13] = 0;
  e[22] = 0;
  ProgramState s = calculated(1, e);
  CalcEconomics(s);
  const auto& r = s.EconResults;
  const double c1 = 0.1 * s.AnnualLoad;
  const double b1 = 0.1 * s.PerfResults[13][0].Buy;
  const double s1 = 0.05 * s.PerfResults[13][0].Sell;
  const double pwf = 1 / 1.1 + 1 / 1.21;
  EXPECT_NEAR(r.FirstYearCostNoPV, c1, 1e-9);
  EXPECT_NEAR(r.FirstYearCostPV, b1 - s1, 1e-9);
  EXPECT_NEAR(r.LCCElectricity, (b1 - s1) * pwf, 1e-9);
  EXPECT_NEAR(r.LCCEquipment, 12000 + 120 * pwf, 1e-9);
  EXPECT_NEAR(r.LifeCycleSavings, c1 * pwf - (b1 - s1) * pwf - 12000 - 120 * pwf, 1e-9);
  EXPECT_EQ(r.MortgagePayment, 0);
  const double net = c1 - 120 - (b1 - s1);
  EXPECT_NEAR(s.CashFlow[0][4], -12000, 1e-9);
  EXPECT_NEAR(s.CashFlow[1][4], net, 1e-9);
  EXPECT_NEAR(s.CashFlow[2][5], net / 1.21, 1e-9);
  EXPECT_NEAR(s.CashFlow[3][4], -12000 + 2 * net, 1e-9);  // totals row N + 1
}

TEST(CalcEconomics, PeriodOfZeroYears) {
  // Year 0 and the totals only; the year-0 net savings include the resale value. With no
  // year in the period, straight-line depreciation and the annualized payment are 0.
  auto e = defaultEconomics();
  e[3] = 0;
  e[19] = 1;  // commercial
  e[20] = 5;  // straight-line
  ProgramState s = calculated(1, e);
  s.CashFlow[2].fill(77);  // an earlier run's row above N + 1 stays untouched
  CalcEconomics(s);
  const auto& r = s.EconResults;
  EXPECT_EQ(r.PWDepreciation, 0);
  EXPECT_EQ(r.AnnualizedPayment, 0);
  EXPECT_NEAR(s.CashFlow[0][4], 1200 - 0.2 * 12000, 1e-9);  // resale - down payment
  EXPECT_NEAR(s.CashFlow[0][5], s.CashFlow[0][4], 1e-9);
  for (std::size_t c = 0; c < 6; ++c) EXPECT_EQ(s.CashFlow[1][c], s.CashFlow[0][c]);
  EXPECT_EQ(s.CashFlow[2][0], 77);
  EXPECT_TRUE(std::isfinite(r.LifeCycleSavings));
}

TEST(CalcEconomics, LoanPaidOffEarlyStopsPaying) {
  // A loan of 1 $ (99 % down on 100 $) at 5 % over 10 years: the payment of 0.1295 $ brings
  // the principal below 1 $ in year 1, so from year 2 nothing is paid. Every other cost and
  // value is 0, so the net savings are minus the payment.
  auto e = defaultEconomics();
  e[1] = 0;
  e[2] = 100;
  e[3] = 5;
  e[4] = 99;
  e[5] = 5;
  e[6] = 10;
  for (int i : {8, 10, 11, 13, 21}) e[static_cast<std::size_t>(i)] = 0;
  ProgramState s = calculated(1, e);
  CalcEconomics(s);
  const double payment = 1 / PWF(10, 0, 5);
  EXPECT_NEAR(s.EconResults.MortgagePayment, payment, 1e-12);
  EXPECT_NEAR(s.CashFlow[1][4], -payment, 1e-12);
  for (std::size_t y = 2; y <= 5; ++y) EXPECT_EQ(s.CashFlow[y][4], 0) << y;

  // A loan of 10 000 $ pays through its term, then stops.
  e[2] = 10000;
  e[4] = 0;
  e[6] = 3;
  ProgramState t = calculated(1, e);
  CalcEconomics(t);
  const double p = 10000 / PWF(3, 0, 5);
  for (std::size_t y = 1; y <= 3; ++y) EXPECT_NEAR(t.CashFlow[y][4], -p, 1e-9) << y;
  EXPECT_NEAR(t.CashFlow[4][4], 0, 1e-9);
}

TEST(CalcEconomics, ValuationBySystemKind) {
  // Excess energy is worth s * price for a utility-interface system only; battery storage
  // ignores the peak schedule.
  auto e = defaultEconomics();
  e[23] = 1;
  for (int kind : {1, 2, 3}) {
    SCOPED_TRACE(kind);
    ProgramState s = calculated(kind, e);
    CalcEconomics(s);
    if (kind == 1) {
      EXPECT_GT(s.EconResults.FirstYearSoldValue, 0);
    } else {
      EXPECT_EQ(s.EconResults.FirstYearSoldValue, 0);
    }
    if (kind == 2) {
      EXPECT_NEAR(s.EconResults.FirstYearCostNoPV, 0.1 * s.AnnualLoad, 1e-9);
      EXPECT_NEAR(s.EconResults.FirstYearCostPV, 0.1 * s.AnnualBought, 1e-9);
    }
  }
}

TEST(CalcEconomics, MonthlyRowsTakeEachMonthsValue) {
  // Regression: the economics read a row with monthly values as its marker (a price of
  // -991 $/kWh). Each month's terms now use that month's price, ratio and hours.
  const std::array<double, 12> price = {0.10, 0.10, 0.12, 0.12, 0.15, 0.20,
                                        0.20, 0.20, 0.15, 0.12, 0.10, 0.10};
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    ProgramState s = calculated(kind);
    setMonthly(s, 5, 2, 1, 21, price);
    CalcEconomics(s);
    double c1 = 0;
    double b1 = 0;
    double s1 = 0;
    for (std::size_t m = 1; m <= 12; ++m) {
      const double p = price[m - 1];
      c1 += p * s.PerfResults[m][0].Load;  // 500 W all day: the month's load
      b1 += p * s.PerfResults[m][0].Buy;
      if (kind == 1) s1 += p * 0.5 * s.SoldTable[m][0];
    }
    EXPECT_NEAR(s.EconResults.FirstYearCostNoPV, c1, 1e-9);
    EXPECT_NEAR(s.EconResults.FirstYearCostPV, b1 - s1, 1e-9);
    EXPECT_EQ(s.Params.get(2, 1, 21), -995);  // the marker stays
  }

  // Twelve equal monthly values give the result of the plain value.
  ProgramState plain = calculated(1);
  ProgramState equal = plain;
  setMonthly(equal, 3, 2, 1, 21, {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1});
  CalcEconomics(plain);
  CalcEconomics(equal);
  EXPECT_NEAR(equal.EconResults.LifeCycleSavings, plain.EconResults.LifeCycleSavings,
              1e-9 * std::abs(plain.EconResults.LifeCycleSavings));

  // On-peak hours by month: June's peak starts at 10, the other months' at 12.
  auto e = defaultEconomics();
  e[23] = 1;
  ProgramState peak = calculated(1, e);
  ProgramState june10 = peak;
  std::array<double, 12> start{};
  start.fill(12);
  start[5] = 10;
  setMonthly(june10, 6, 2, 1, 25, start);
  CalcEconomics(peak);
  CalcEconomics(june10);
  // Hours 10 and 11 of June now cost r_p = 2.5 times the price: 1.5 * 0.1 * 2 * 15 kWh more.
  EXPECT_NEAR(june10.EconResults.FirstYearCostNoPV - peak.EconResults.FirstYearCostNoPV,
              1.5 * 0.1 * 2 * 15, 1e-9);
}

TEST(CalcEconomics, RefusedInputs) {
  struct Case {
    const char* name;
    void (*change)(ProgramState&);
    const char* message;
  } cases[] = {
      {"period beyond the cash-flow table", [](ProgramState& s) { s.Params.set(2, 1, 3, 45); },
       "\"Period of economic analysis\" is 45"},
      {"period that rounds to 40", [](ProgramState& s) { s.Params.set(2, 1, 3, 39.5); },
       "must be >= 0 and <= 39"},
      {"negative period", [](ProgramState& s) { s.Params.set(2, 1, 3, -1); }, "is -1"},
      {"discount rate of -100 %", [](ProgramState& s) { s.Params.set(2, 1, 7, -100); },
       "\"Annual market discount rate\" is -100"},
      {"monthly price whose values are missing",
       [](ProgramState& s) { s.Params.set(2, 1, 21, -997); },
       "\"Price of electricity\" refers to monthly values that do not exist"},
      {"a reference in a row that cannot be monthly",
       [](ProgramState& s) { s.Params.set(2, 1, 4, -993); },
       "\"% Down payment\" refers to monthly values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramState s = calculated(1);
    CalcEconomics(s);
    c.change(s);
    const ProgramState before = s;
    expectInputError([&] { CalcEconomics(s); }, c.message);
    EXPECT_EQ(s.EconResults.LifeCycleSavings, before.EconResults.LifeCycleSavings);
    EXPECT_EQ(s.CashFlow[21][4], before.CashFlow[21][4]);
    EXPECT_EQ(s.Load[0][0], before.Load[0][0]);
  }
  // The last period the table holds: 39.4 rounds to 39, totals in row 40.
  ProgramState s = calculated(1);
  s.Params.set(2, 1, 3, 39.4);
  CalcEconomics(s);
  EXPECT_NE(s.CashFlow[40][4], 0);
}

}  // namespace
}  // namespace pvo::econ
