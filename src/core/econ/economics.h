#pragma once
// Life-cycle economics of the PV system by the present-worth-factor method (Duffie and
// Beckman, "Solar Engineering of Thermal Processes", chapter 11), with a year-by-year cash
// flow. Money in dollars, rates in percent per year.

#include <array>

#include "core/model/state.h"

namespace pvo::econ {

/// x^y computed as e^(y ln x); 0 for x <= 0.
double Power(double x, double y);

/// Present worth of N annual payments, the first of 1 at the end of year 1, growing at i % per
/// year and discounted at d % per year: N / (1 + i/100) when i = d, otherwise
/// (1 - ((1 + i/100) / (1 + d/100))^N) * 100 / (d - i).
double PWF(int years, double growthPercent, double discountPercent);

/// Whether hour (or month) `index` is in the on-peak period from `start` to `stop`: when
/// stop > start, start <= index < stop; otherwise (the period wraps past midnight or the year
/// end, or start = stop: all day / all year) index < stop or index >= start.
bool isOnPeak(int index, double start, double stop);

/// Rebate tiers: rate1 % of the investment up to maxInvestment1, rate2 % of the part between
/// maxInvestment1 and maxInvestment2 (an investment level, not an amount).
struct RebateTiers {
  double rate1Percent = 0;
  double maxInvestment1 = 0;  // [$]
  double rate2Percent = 0;
  double maxInvestment2 = 0;  // [$]
};
/// The rebate [$] on an investment [$].
double rebate(double investment, const RebateTiers& tiers);

/// The economics row (items 1..29 of the economics slot) as the calculation uses it. Rows
/// that may take monthly values carry a value per month, [1..12].
struct EconParams {
  double costPerArea = 0;               // c_A [$ per unit of area, current units]
  double fixedCost = 0;                 // c_0 [$]
  int years = 0;                        // N, rounded
  double downPaymentPercent = 0;        // D% [%]
  double mortgageRatePercent = 0;       // i_m [%]
  int mortgageYears = 0;                // N_L, rounded
  double discountRatePercent = 0;       // d [%]
  double maintInsPercent = 0;           // % of investment in year 1 [%]
  double maintInsGrowthPercent = 0;     // g_M [%]
  double incomeTaxPercent = 0;          // t [%]
  double propertyTaxPercent = 0;        // % of investment in year 1 [%]
  double propertyTaxGrowthPercent = 0;  // g_P [%]
  double resalePercent = 0;             // % of investment at the end of the period [%]
  bool considerRebates = false;
  RebateTiers rebates;
  bool commercial = false;
  bool straightLineDepreciation = false;  // item 220 > 0; otherwise the ten-year schedule
  std::array<double, 11> depreciationSchedulePercent{};  // [1..10] % of investment per year
  std::array<double, 13> pricePerKWh{};                  // p_e(m) [$/kWh]
  double priceGrowthPercent = 0;                         // g_e [%]
  bool peakSchedule = false;
  std::array<double, 13> peakRatio{};      // r_p(m) [-]
  std::array<double, 13> peakStartHour{};  // h_a(m)
  std::array<double, 13> peakStopHour{};   // h_b(m)
  double peakStartMonth = 1;               // m_a
  double peakStopMonth = 1;                // m_b
  std::array<double, 13> sellBuyRatio{};   // s(m) [-]
};

/// Reads the economics slot (2, 1) of `state`. A row with monthly values (price, on-peak
/// ratio, on-peak hours, sell/buy ratio) takes each month's value. Throws pvo::InputError for
/// a period outside 0..39 years (the cash flow has rows for 39 years), a discount rate of
/// -100 % or less (no present worth exists), and a row that holds a monthly reference it
/// cannot take or whose monthly values are missing.
EconParams readEconParams(const model::ProgramState& state);

/// First-year electricity values [$].
struct FirstYearValues {
  double costNoPV = 0;  // C_1: the load bought at the tariff without PV
  double bought = 0;    // B_1: the energy bought with PV
  double sold = 0;      // S_1: the energy sold with PV
};

/// First-year values from the performance results. Battery storage prices the months' load
/// and purchases without time-of-use; otherwise each month and hour of day is weighted 1, or
/// r_p for on-peak hours when the peak schedule is on, and excess is valued at s times the
/// price for a utility-interface system only. Each month uses its own price, ratio and hours.
FirstYearValues firstYearValues(const model::ProgramState& state, const EconParams& p,
                                int systemKind);

/// Runs the economics for the system kind of the last calculation: fills EconResults, the
/// cash-flow rows 0..N + 1, ArrayArea (the array area in the current unit of area) and
/// Load[0][0] (the first-year cost without PV). Must follow CalcPerformance.
/// With a period of 0 years there is no year to depreciate in or to spread the cost over:
/// straight-line depreciation and the annualized payment are then 0.
/// Throws pvo::InputError for inputs it refuses (see readEconParams); nothing is changed then.
void CalcEconomics(model::ProgramState& state);

}  // namespace pvo::econ
