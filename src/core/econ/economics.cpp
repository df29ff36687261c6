#include "core/econ/economics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/calc/calc_inputs.h"
#include "core/model/errors.h"
#include "core/model/real48.h"
#include "core/model/units.h"
#include "core/params/definitions.h"

namespace pvo::econ {
namespace {

using model::ProgramState;

constexpr int kEconWindow = 2;
constexpr int kEconKind = 1;
constexpr int kMaxYears = 39;  // the cash-flow table has rows 0..40: years 0..39 and totals

/// A definition row's label in quotes, trailing blanks removed, for messages.
std::string quotedLabel(int W, int T, int row) {
  std::string label = params::parseParamDef(params::GetParamDef(W, T, row)).label;
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return "\"" + label + "\"";
}

/// The label of economics row `item`, quoted.
std::string quoted(int item) {
  return quotedLabel(kEconWindow, kEconKind, item);
}

std::string formatValue(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

/// Rounds to the nearest integer, halves to even, as the period and the term are read.
int roundYears(double v) {
  return static_cast<int>(std::nearbyint(std::clamp(v, -1e6, 1e6)));
}

/// Choice rows store the 1-based index of the entry; "Yes" is entry 1.
bool isYes(double v) {
  return std::nearbyint(v) == 1;
}

constexpr double kReference = -990;  // a stored value at or below this is a reference

/// The unit system the economics slot holds its values in: item 0 of the slot, 0 for SI.
model::UnitSystemType heldUnits(const ProgramState& state) {
  return state.Params.get(kEconWindow, kEconKind, 0) == 0 ? model::UnitSystemType::SI
                                                          : model::UnitSystemType::Eng;
}

/// Reads the economics row that holds one number.
///
/// The slot is converted to the program's unit system when the economics window is built, so
/// with economics on it already matches the system slot. With economics off it keeps the unit
/// system of the file (or of the last switch while it was on), yet the parametric study still
/// runs the economics: its values are then read as the window's conversion would store them
/// (converted at full precision, then rounded to the six-byte format), leaving the store and
/// the file as they are.
class EconRow {
 public:
  explicit EconRow(const ProgramState& state)
      : state_(state), held_(heldUnits(state)), convert_(held_ != state.Units) {}

  double plain(int item) const {
    const double v = state_.Params.get(kEconWindow, kEconKind, item);
    if (v <= kReference) {
      throw InputError(quoted(item) +
                       " refers to monthly values, which this row cannot take; enter its value "
                       "again.");
    }
    return inUnits(item, v);
  }

  /// A row that may hold monthly values: the value of each month 1..12.
  std::array<double, 13> monthly(int item) const {
    const double v = state_.Params.get(kEconWindow, kEconKind, item);
    std::array<double, 13> out{};
    if (v > kReference) {
      out.fill(v);
      return out;
    }
    const long slot = std::lround(-v) - 990;
    if (slot < 1 || slot > model::kMonthSlots ||
        !state_.MonthData[static_cast<std::size_t>(slot)]) {
      throw InputError(quoted(item) + " refers to monthly values that do not exist (monthly slot " +
                       std::to_string(slot) + "); enter its value again.");
    }
    const auto& values = *state_.MonthData[static_cast<std::size_t>(slot)];
    for (std::size_t m = 1; m <= 12; ++m) out[m] = inUnits(item, values[m].toDouble());
    return out;
  }

 private:
  /// Value v of row `item` in the program's unit system. Rows without a unit and choice rows
  /// are never converted; the others as the window's unit conversion converts them.
  double inUnits(int item, double v) const {
    if (!convert_) return v;
    const params::ParamDef def =
        params::parseParamDef(params::GetParamDef(kEconWindow, kEconKind, item));
    if (def.unitKind == 0 || params::isChoiceTest(def.testType) ||
        params::isScheduleTest(std::abs(def.testType))) {
      return v;
    }
    try {
      return model::Real48::fromDouble(model::convertUnits(v, def.unitKind, held_, state_.Units))
          .toDouble();
    } catch (const model::Real48Overflow&) {
      throw InputError(quoted(item) + " is " + formatValue(v) +
                       ", too large to convert to the current unit system.");
    }
  }

  const ProgramState& state_;
  model::UnitSystemType held_;
  bool convert_;
};

/// Weight of hour h of month m: on-peak energy costs r_p times the off-peak price.
double timeOfUseWeight(const EconParams& p, int month, int hour) {
  if (!p.peakSchedule) return 1;
  const auto m = static_cast<std::size_t>(month);
  const int onHour = isOnPeak(hour, p.peakStartHour[m], p.peakStopHour[m]) ? 1 : 0;
  const int onMonth = isOnPeak(month, p.peakStartMonth, p.peakStopMonth) ? 1 : 0;
  return 1 - onHour * onMonth * (1 - p.peakRatio[m]);
}

/// The array area of the calculated system, in the current unit of area.
double arrayArea(const ProgramState& state) {
  const int kind = state.CalcSystemType;
  const int systemRows = kind == 2 ? 10 : 8;
  const double area = state.Params.get(1, kind, systemRows + 1);
  if (area <= kReference) {
    throw InputError(quotedLabel(0, 1, 1) +
                     " refers to monthly values, which this row cannot take; enter its value "
                     "again.");
  }
  return area;
}

/// Powers of one base, x^y = e^(y ln x) as Power computes them, with ln x taken once.
class PowersOf {
 public:
  explicit PowersOf(double base) : positive_(base > 0), logBase_(positive_ ? std::log(base) : 0) {}
  double operator()(double exponent) const {
    return positive_ ? std::exp(exponent * logBase_) : 0.0;
  }

 private:
  bool positive_;
  double logBase_;
};

struct CashFlowResult {
  model::CashFlowTable rows{};  // rows 0..N+1 used
  double mortgagePayment = 0;   // [$ per year]
  double resaleValue = 0;       // undiscounted [$]
};

/// The yearly cash flow, years 0..N and the totals in row N + 1. Columns: maintenance and
/// insurance, property tax, energy cost, tax savings, net savings, present worth of the net
/// savings.
CashFlowResult cashFlow(const EconParams& p, double investment, const FirstYearValues& first,
                        double taxCredit, double downPayment, double taxFactor) {
  CashFlowResult out;
  const int n = p.years;
  const double I = investment;
  const double t = p.incomeTaxPercent / 100;
  const double im = p.mortgageRatePercent / 100;
  const PowersOf discount(1 + p.discountRatePercent / 100);
  const PowersOf maintInsGrowth(1 + p.maintInsGrowthPercent / 100);
  const PowersOf propertyTaxGrowth(1 + p.propertyTaxGrowthPercent / 100);
  const PowersOf priceGrowth(1 + p.priceGrowthPercent / 100);
  const double commercialShare = p.commercial ? 1 : 0;

  out.mortgagePayment = p.mortgageYears == 0 ? 0
                                             : (1 - p.downPaymentPercent / 100) * I /
                                                   PWF(p.mortgageYears, 0, p.mortgageRatePercent);
  double principal = (1 - p.downPaymentPercent / 100) * I;
  out.resaleValue = p.resalePercent * I / 100;
  bool paidOff = false;

  for (int y = 0; y <= n; ++y) {
    auto& row = out.rows[static_cast<std::size_t>(y)];
    row.fill(0);
    if (y == 0) {
      row[3] = taxCredit;
      row[4] = row[3];
      row[5] = row[4];
    } else {
      const double payment = (y > p.mortgageYears || paidOff) ? 0 : out.mortgagePayment;
      row[0] = I * p.maintInsPercent / 100 * maintInsGrowth(y - 1);
      row[1] = I * p.propertyTaxPercent / 100 * propertyTaxGrowth(y - 1);
      const double priceFactor = priceGrowth(y - 1);
      row[2] = (first.bought - first.sold) * priceFactor;
      const double costNoPV = first.costNoPV * taxFactor * priceFactor;

      const double interest = principal * im;
      principal = (1 + im) * principal - payment;
      // A loan paid down to less than a dollar is closed; no payment from the next year on.
      if (principal < 1) {
        principal = 0;
        paidOff = true;
      }

      double depreciation = 0;
      if (p.commercial) {
        if (y <= 10)
          depreciation = p.depreciationSchedulePercent[static_cast<std::size_t>(y)] * I / 100;
        if (y == n) depreciation -= out.resaleValue;
      }
      row[3] = t * (commercialShare * (row[2] + row[0]) + interest + row[1] + depreciation);
      row[4] = costNoPV - row[0] - row[1] - row[2] + row[3] - payment;
      row[5] = row[4] / discount(y);
    }
    if (y == n) {
      row[4] += out.resaleValue;
      row[5] += out.resaleValue / discount(n);
    }
    if (y == 0) {
      row[4] -= downPayment;
      row[5] -= downPayment;
    }
  }
  auto& totals = out.rows[static_cast<std::size_t>(n + 1)];
  totals.fill(0);
  for (int y = 0; y <= n; ++y) {
    for (std::size_t c = 0; c < 6; ++c) totals[c] += out.rows[static_cast<std::size_t>(y)][c];
  }
  return out;
}

bool finite(const model::EconResultsRec& r) {
  for (double v :
       {r.FirstYearCostNoPV, r.FirstYearCostPV, r.FirstYearSoldValue, r.Investment,
        r.DownPaymentNet, r.MortgagePayment, r.ResaleValue, r.AnnualizedPayment, r.LifeCycleSavings,
        r.LCCElectricity, r.LCCEquipment, r.LCCTotal, r.DownPayment, r.PWMortgage, r.PWMaintIns,
        r.PWPropertyTax, r.PWInterest, r.PWDepreciation, r.TaxCredit}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace

double Power(double x, double y) {
  return x > 0 ? std::exp(y * std::log(x)) : 0.0;
}

double PWF(int years, double growthPercent, double discountPercent) {
  if (growthPercent == discountPercent) return years / (1 + growthPercent / 100);
  return (1 - Power((1 + growthPercent / 100) / (1 + discountPercent / 100), years)) * 100 /
         (discountPercent - growthPercent);
}

bool isOnPeak(int index, double start, double stop) {
  if (stop > start) return start <= index && index < stop;
  return index < stop || index >= start;
}

double rebate(double investment, const RebateTiers& tiers) {
  const double base1 = std::min(tiers.maxInvestment1, investment);
  const double base2 = std::min(std::max(0.0, investment - tiers.maxInvestment1),
                                std::max(0.0, tiers.maxInvestment2 - tiers.maxInvestment1));
  return (tiers.rate1Percent * base1 + tiers.rate2Percent * base2) / 100;
}

EconParams readEconParams(const ProgramState& state) {
  const EconRow row(state);
  EconParams p;
  p.costPerArea = row.plain(1);
  p.fixedCost = row.plain(2);
  const double period = row.plain(3);
  p.years = roundYears(period);
  if (p.years < 0 || p.years > kMaxYears) {
    throw InputError(quoted(3) + " is " + formatValue(period) +
                     "; it must be >= 0 and <= 39 years.");
  }
  p.downPaymentPercent = row.plain(4);
  p.mortgageRatePercent = row.plain(5);
  p.mortgageYears = roundYears(row.plain(6));
  p.discountRatePercent = row.plain(7);
  if (p.discountRatePercent <= -100) {
    throw InputError(quoted(7) + " is " + formatValue(p.discountRatePercent) +
                     "; it must be greater than -100 %.");
  }
  p.maintInsPercent = row.plain(8);
  p.maintInsGrowthPercent = row.plain(9);
  p.incomeTaxPercent = row.plain(10);
  p.propertyTaxPercent = row.plain(11);
  p.propertyTaxGrowthPercent = row.plain(12);
  p.resalePercent = row.plain(13);
  p.considerRebates = isYes(row.plain(14));
  if (p.considerRebates) {
    p.rebates.rate1Percent = row.plain(15);
    p.rebates.maxInvestment1 = row.plain(16);
    p.rebates.rate2Percent = row.plain(17);
    p.rebates.maxInvestment2 = row.plain(18);
  }
  p.commercial = isYes(row.plain(19));
  if (p.commercial) {
    // A positive value selects straight-line depreciation; 0 or less (the schedule's marker
    // among them) the ten-year schedule.
    p.straightLineDepreciation = state.Params.get(kEconWindow, kEconKind, 20) > 0;
    for (std::size_t y = 1; y <= 10; ++y) {
      p.depreciationSchedulePercent[y] = state.Schedules[2][y].toDouble();
    }
  }
  p.pricePerKWh = row.monthly(21);
  p.priceGrowthPercent = row.plain(22);
  p.peakSchedule = isYes(row.plain(23));
  if (p.peakSchedule) {
    p.peakRatio = row.monthly(24);
    p.peakStartHour = row.monthly(25);
    p.peakStopHour = row.monthly(26);
    p.peakStartMonth = row.plain(27);
    p.peakStopMonth = row.plain(28);
  }
  p.sellBuyRatio = row.monthly(29);
  return p;
}

FirstYearValues firstYearValues(const ProgramState& state, const EconParams& p, int systemKind) {
  FirstYearValues v;
  for (int m = 1; m <= 12; ++m) {
    const auto mi = static_cast<std::size_t>(m);
    const double price = p.pricePerKWh[mi];
    if (systemKind == 2) {
      // Battery storage: the months' totals at the off-peak price (storage shifts energy
      // between hours, so the hourly purchases do not hold after the correction).
      v.costNoPV += price * state.PerfResults[mi][0].Load;
      v.bought += price * state.PerfResults[mi][0].Buy;
      continue;
    }
    const double sellRatio = systemKind == 1 ? p.sellBuyRatio[mi] : 0.0;
    double load = 0;
    double bought = 0;
    double sold = 0;
    for (int h = 1; h <= 24; ++h) {
      const auto hi = static_cast<std::size_t>(h);
      const double w = timeOfUseWeight(p, m, h);
      load += state.Load[mi][hi] * w;
      bought += state.BoughtTable[mi][hi] * w;
      sold += state.SoldTable[mi][hi] * w;
    }
    v.costNoPV += price * (calc::kDaysInMonth[mi] / 1000.0) * load;
    v.bought += price * bought;
    v.sold += price * sellRatio * sold;
  }
  return v;
}

void CalcEconomics(ProgramState& state) {
  const int kind = state.CalcSystemType;
  if (kind < 1 || kind > 3) {
    throw InputError("The economics cannot run for system kind " + std::to_string(kind) +
                     ": calculate the system first.");
  }
  EconParams p = readEconParams(state);
  const double area = arrayArea(state);
  // Battery storage has no time-of-use pricing.
  if (kind == 2) p.peakSchedule = false;

  const int n = p.years;
  const double d = p.discountRatePercent;
  const double t = p.incomeTaxPercent;
  const double investment = p.costPerArea * area + p.fixedCost;
  // Commercial electricity, insurance and resale are counted after income tax.
  const double taxFactor = p.commercial ? 1 - t / 100 : 1;

  const double pwfElectricity = PWF(n, p.priceGrowthPercent, d) * taxFactor;
  const FirstYearValues first = firstYearValues(state, p, kind);

  // Financing: the mortgage payments and their interest within the period.
  const int nMin = std::min(n, p.mortgageYears);
  const double A = PWF(nMin, 0, d);
  const double B = PWF(p.mortgageYears, 0, p.mortgageRatePercent);
  const double K = PWF(nMin, p.mortgageRatePercent, d);
  double mortgageFactor = 0;
  double interestFactor = 0;
  if (B != 0) {
    mortgageFactor = (1 - p.downPaymentPercent / 100) * A / B;
    interestFactor = (1 - p.downPaymentPercent / 100) *
                     ((p.mortgageRatePercent / 100 - 1 / B) * K + A / B) * t / 100;
  }
  const double maintInsFactor =
      taxFactor * p.maintInsPercent * PWF(n, p.maintInsGrowthPercent, d) / 100;
  const double propertyTaxFactor =
      (1 - t / 100) * p.propertyTaxPercent * PWF(n, p.propertyTaxGrowthPercent, d) / 100;
  const double resaleFactor = p.resalePercent / 100 * taxFactor / Power(1 + d / 100, n);
  const double taxCredit = p.considerRebates ? rebate(investment, p.rebates) : 0.0;

  double depreciationFactor = 0;
  if (p.commercial) {
    if (p.straightLineDepreciation) {
      // No year to depreciate in when the period is 0 years.
      depreciationFactor = n > 0 ? PWF(n, 0, d) / n : 0.0;
    } else {
      for (int y = 1; y <= 10; ++y) {
        depreciationFactor += p.depreciationSchedulePercent[static_cast<std::size_t>(y)] / 100 /
                              Power(1 + d / 100, y);
      }
    }
  }

  model::EconResultsRec r;
  r.Investment = investment;
  r.DownPayment = p.downPaymentPercent / 100 * investment;
  r.PWMortgage = mortgageFactor * investment;
  r.PWInterest = interestFactor * investment;
  r.PWPropertyTax = propertyTaxFactor * investment;
  r.PWDepreciation = depreciationFactor * investment * t / 100;
  const double pwResale = resaleFactor * investment;
  r.PWMaintIns = maintInsFactor * investment;
  r.TaxCredit = taxCredit;
  r.LCCEquipment = r.DownPayment + r.PWMortgage - r.PWInterest + r.PWMaintIns + r.PWPropertyTax -
                   r.PWDepreciation - pwResale - r.TaxCredit;
  r.FirstYearCostNoPV = first.costNoPV;
  r.FirstYearCostPV = first.bought - first.sold;
  r.FirstYearSoldValue = first.sold;
  r.LCCElectricity = (first.bought - first.sold) * pwfElectricity;
  r.LifeCycleSavings = pwfElectricity * first.costNoPV - r.LCCElectricity - r.LCCEquipment;
  r.LCCTotal = r.LCCEquipment + r.LCCElectricity;

  const CashFlowResult flow = cashFlow(p, investment, first, taxCredit, r.DownPayment, taxFactor);
  r.DownPaymentNet = p.downPaymentPercent * investment / 100 - r.TaxCredit;
  // No year to spread the cost over when the period is 0 years.
  const double years = PWF(n, 0, d);
  r.AnnualizedPayment = years != 0 ? r.LCCTotal / years : 0.0;
  r.MortgagePayment = flow.mortgagePayment;
  r.ResaleValue = flow.resaleValue;

  // Backstop: no table gets a value that is not a finite number.
  bool ok = finite(r);
  for (int y = 0; y <= n + 1 && ok; ++y) {
    for (double v : flow.rows[static_cast<std::size_t>(y)]) ok = ok && std::isfinite(v);
  }
  if (!ok) {
    throw InputError(
        "The economics has no finite result; check the rates and periods of the economics "
        "parameters.");
  }

  state.EconResults = r;
  for (int y = 0; y <= n + 1; ++y) {
    state.CashFlow[static_cast<std::size_t>(y)] = flow.rows[static_cast<std::size_t>(y)];
  }
  state.ArrayArea = area;
  state.Load[0][0] = first.costNoPV;
}

}  // namespace pvo::econ
