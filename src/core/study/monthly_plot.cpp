/*
 * Supplies the monthly plot dialog with its quantity list, monthly values, a proposed Y range and
 * the finished curve records. MonthlyVariables and MonthlyValue share 1-based variable numbers:
 * results quantities come from kPerfVariables and the month totals in PerfResults, weather
 * quantities from CurrentDataRec. ProposeRange widens a range over the values of variables sharing
 * the first selection's unit and rounds it with ApplyNiceRange. MakeMonthlyCurves checks the
 * dialog's texts against the first curve and builds one PlotInfoRec per variable.
 * GiveOtherUnitTheRightAxis then moves a curve of a different unit into second place with its own
 * scale. A refusal returns no curves and either a refused field or a message.
 */
#include "core/study/monthly_plot.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "core/model/bytes.h"
#include "core/plot/axis.h"
#include "core/plot/axis_range.h"
#include "core/plot/curve_axes.h"
#include "core/results/result_variables.h"

namespace pvo::study {
namespace {

// Each curve has one point per month, and the X axis runs 1..12.
constexpr int kMonths = 12;

// Most major intervals an axis stores (a 16-bit field).
constexpr long double kMaxMajorTicks = std::numeric_limits<std::int16_t>::max();

// An axis limit is stored as a double: a finite value beyond its range would be stored as
// infinity.
bool storableLimit(long double value) {
  // Where long double is wider than double, 1e400L passes isfinite but would become infinity as a
  // double, hence the second test.
  return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<double>::max();
}

// A limit of a logarithmic axis refused: `limit` is "minimum" or "maximum".
std::string logLimitMessage(const std::string& limit) {
  return "On a logarithmic scale the " + limit + " must be greater than 0.";
}

}  // namespace

std::vector<MonthlyVariable> MonthlyVariables(const model::ProgramState& state,
                                              MonthlySource source) {
  std::vector<MonthlyVariable> list;
  const bool si = state.Units == model::UnitSystemType::SI;
  if (source == MonthlySource::Results) {
    for (const results::PerfVariable& v : results::kPerfVariables) {
      // Headings follow the last calculation's system type. The unit gets a leading space to keep
      // the MonthlyVariable convention.
      list.push_back(
          {std::string(v.Heading(state.CalcSystemType)), " " + std::string(v.Unit(state.Units))});
    }
  } else {
    // These three are variables 1..3, matching the switch in MonthlyValue.
    list.push_back({"Hor. Solar", si ? " [kJ/m2]" : " [Btu/ft2]"});
    list.push_back({"Amb. Temp.", si ? " [°C]" : " [°F]"});
    list.push_back({"Ground Reflec.", " [ ]"});
  }
  return list;
}

double MonthlyValue(const model::ProgramState& state, MonthlySource source, int month,
                    int variable) {
  // The month is used directly as an index (1..12), unchecked.
  const auto m = static_cast<std::size_t>(month);
  if (source == MonthlySource::Results) {
    // .at throws std::out_of_range for a variable outside 1..kPerfVariables.size().
    const auto& v = results::kPerfVariables.at(static_cast<std::size_t>(variable - 1));
    return v.Value(state.PerfResults[m][0]);
  }
  const model::DataRec& rec = state.CurrentDataRec;
  switch (variable) {
    case 1:
      return rec.H9[m].toDouble();
    case 2:
      return rec.T9[m].toDouble();
    default:
      // Any weather variable other than 1 or 2 reads rho.
      return rec.rho[m].toDouble();
  }
}

std::string AxisTitle(const std::string& name, const std::string& unit) {
  // Only blanks are stripped, at both ends; an all-blank text gives "".
  const auto trimmed = [](const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
  };
  const std::string n = trimmed(name);
  const std::string u = trimmed(unit);
  // ProposeRange and MakeMonthlyCurves call this with an empty name to get a trimmed unit key such
  // as "[kW-hrs]".
  if (u.empty()) return n;
  return n.empty() ? u : n + " " + u;
}

void ApplyNiceRange(ProposedRange& range, bool logScale) {
  const long double span = range.max - range.min;
  // This also returns on the starting range (min 9.99e20 above max) and on NaN.
  if (!(span > 0)) return;
  // Round steps of the range (only powers of ten on a logarithmic axis).
  const plot::OutwardRounding rounded = plot::RoundOutwardToStep(range.min, range.max, !logScale);
  const long double a = rounded.Exponent;
  const long double s = rounded.Step;
  const long double mn = rounded.Range.Min;
  const long double mx = rounded.Range.Max;
  range.min = mn;
  range.max = mx;

  if (!logScale) {
    // Scaled by tens to at least 10 steps before testing divisors. For a range 0..40 with step 10:
    // f = 4 becomes 40, k = 9 fails, k = 8 divides, so the interval is 5.
    long double f = (mx - mn) / s;
    while (f < 10) f *= 10;
    int n = 5;
    for (int k = 9; k >= 3; --k) {
      if (std::fabs(plot::roundHalfEven(f / k) * k - f) < 0.000001L) {
        n = k;
        break;
      }
    }
    // The interval text shows one decimal more than the current format.
    range.intervalText = model::FormatNum(
        {range.form.Style, static_cast<std::int16_t>(range.form.Digits + 1)}, (mx - mn) / n);
  }

  // On a log axis the caller's interval text is what gets parsed here.
  const model::ParsedNumber v = model::ParseNumber(range.intervalText);
  if (v.ok) {
    long double interval = v.value;
    if (interval <= 0) interval = std::pow(10.0L, -(range.form.Digits + 1));
    // The digit count follows the interval: 5 gives e = 1, then 0 decimals. 0.5 gives 0, then -1,
    // then 1 decimal. 0.05 gives -1, then -2, then 2 decimals.
    long double e = plot::roundHalfEven(plot::plotLog10(interval));
    if (e < 1) e = e - 1;
    e = -e;
    if (e < 0) e = 0;
    // Digits change only for a fixed format when the rounding exponent lies strictly between -5
    // and 5.
    if (std::fabs(a) < 5 && range.form.Style == model::DecStyle::FixedDecimal) {
      range.form.Digits = static_cast<std::int16_t>(e);
    }
  }
}

std::string RangeFieldText(model::DecForm form, long double value) {
  std::string text = model::FormatNum(form, value);
  // The cut counts bytes.
  if (text.size() > kRangeFieldLength) text.resize(kRangeFieldLength);
  return text;
}

ProposedRange ProposeRange(const model::ProgramState& state, MonthlySource source,
                           const std::vector<int>& selected, bool logScale,
                           const std::string& intervalText) {
  ProposedRange r;
  // Kept on a log axis because ApplyNiceRange rewrites the interval text only on a linear one.
  r.intervalText = intervalText;
  // The left axis is the first variable's unit's: a variable in another unit gets the right
  // axis of its own.
  const std::vector<MonthlyVariable> vars = MonthlyVariables(state, source);
  // A number outside the list gives "", so such numbers compare as one unit.
  const auto unitOf = [&vars](int j) {
    return j >= 1 && static_cast<std::size_t>(j) <= vars.size()
               ? AxisTitle("", vars[static_cast<std::size_t>(j - 1)].unit)
               : std::string();
  };
  for (const int j : selected) {
    if (unitOf(j) != unitOf(selected.front())) continue;
    for (int m = 1; m <= kMonths; ++m) {
      const long double v = MonthlyValue(state, source, m, j);
      if (v < r.min) r.min = v;
      if (v > r.max) r.max = v;
    }
    // Digits reset to 2 before each rounding. The range grows cumulatively, so each pass rounds
    // the previous rounded range together with the new variable's values.
    r.form.Digits = 2;
    ApplyNiceRange(r, logScale);
  }
  return r;
}

// A limit that is not a finite double, a maximum equal to the minimum, and an interval that
// is 0 or divides the range into a count of intervals outside 0..32767 (the stored 16-bit
// field) are refused.
MonthlyPlotOutcome MakeMonthlyCurves(const model::ProgramState& state,
                                     const MonthlyPlotRequest& request) {
  MonthlyPlotOutcome out;
  const std::vector<MonthlyVariable> vars = MonthlyVariables(state, request.source);
  std::vector<std::string> units;  // of each curve, to give another unit its own axis
  int count = 0;
  for (const int j : request.variables) {
    ++count;
    plot::PlotInfoRec c;
    c.FirstRun = 1;
    // The X axis is fixed: months 1..12 in 11 major intervals, no decimals.
    c.LastRun = kMonths;
    c.DoSpline = request.smoothing;
    c.LineNo = 1;
    c.PlotNo = static_cast<std::int16_t>(count);
    c.SymbolNo = static_cast<std::int16_t>(count);
    c.ColorNo = static_cast<std::int16_t>(count);
    c.LogLinear[plot::kX] = false;
    c.MajorTicks[plot::kX] = 11;
    c.Form[plot::kX] = {model::DecStyle::FixedDecimal, 0};
    c.AxisName[plot::kX] = "Month";
    c.MinV[plot::kX] = 1;
    c.MaxV[plot::kX] = kMonths;
    c.AxisVar = {0, static_cast<std::int16_t>(j)};
    const MonthlyVariable& var = vars.at(static_cast<std::size_t>(j - 1));
    units.push_back(AxisTitle("", var.unit));
    // The cut to kAxisNameCapacity applies after conversion, so it counts converted bytes.
    std::string yName = model::utf8ToWindows1252(AxisTitle(var.text, var.unit));
    if (yName.size() > plot::kAxisNameCapacity) yName.resize(plot::kAxisNameCapacity);
    c.AxisName[plot::kY] = yName;
    c.Form[plot::kY] = request.form;
    c.LogLinear[plot::kY] = request.logScale;
    // Limits are parsed and checked only for the first curve. Later curves copy its Y range.
    if (out.curves.empty()) {
      const model::ParsedNumber mn = model::ParseNumber(request.minimumText);
      if (!mn.ok) return {{}, MonthlyField::Minimum, "", "The minimum must be a number."};
      if (!storableLimit(mn.value)) {
        return {{}, MonthlyField::Minimum, "", "The minimum is beyond what an axis can hold."};
      }
      const model::ParsedNumber mx = model::ParseNumber(request.maximumText);
      if (!mx.ok) return {{}, MonthlyField::Maximum, "", "The maximum must be a number."};
      if (!storableLimit(mx.value)) {
        return {{}, MonthlyField::Maximum, "", "The maximum is beyond what an axis can hold."};
      }
      // Only equal limits are refused. A maximum below the minimum passes, and the interval's sign
      // must then match.
      if (mx.value == mn.value) {
        return {{}, MonthlyField::Maximum, "", "The maximum must differ from the minimum."};
      }
      // Log limits are checked after the equality test, the minimum before the maximum.
      if (request.logScale && mn.value <= 0) {
        return {{}, MonthlyField::Minimum, "", logLimitMessage("minimum")};
      }
      if (request.logScale && mx.value <= 0) {
        return {{}, MonthlyField::Maximum, "", logLimitMessage("maximum")};
      }
      c.MinV[plot::kY] = static_cast<double>(mn.value);
      c.MaxV[plot::kY] = static_cast<double>(mx.value);
    } else {
      c.MinV[plot::kY] = out.curves.front().MinV[plot::kY];
      c.MaxV[plot::kY] = out.curves.front().MaxV[plot::kY];
    }
    c.GridLines = {request.gridLines, request.gridLines};
    if (!request.logScale) {
      const model::ParsedNumber interval = model::ParseNumber(request.intervalText);
      if (!interval.ok || interval.value == 0) {
        return {{}, MonthlyField::Interval, "", "The interval must be a number other than 0."};
      }
      // The count is stored in 16 bits: a count beyond them (or a negative one, from an
      // interval running against the range) is refused before it is converted.
      const long double intervals =
          plot::roundHalfEven((c.MaxV[plot::kY] - c.MinV[plot::kY]) / interval.value);
      if (!(intervals >= 0 && intervals <= kMaxMajorTicks)) {
        return {{},
                MonthlyField::Interval,
                "",
                "The interval must divide the range into 0 to " + std::to_string(kMaxMajorTicks) +
                    " steps running from the minimum to the maximum."};
      }
      c.MajorTicks[plot::kY] = static_cast<std::int16_t>(intervals);
    }
    // Only the first curve draws its Y scale; GiveOtherUnitTheRightAxis may turn it on again for
    // the second.
    if (!out.curves.empty()) c.DoYScale = false;
    // The byte size of twelve doubles.
    c.XYDataSize = kMonths * static_cast<int>(sizeof(double));
    for (int m = 1; m <= kMonths; ++m) {
      c.XYData[plot::kX].push_back(m);
      c.XYData[plot::kY].push_back(MonthlyValue(state, request.source, m, j));
    }
    // The X axis is never logarithmic here, so in practice only the Y values are tested. Points
    // are numbered 1..12 in the message.
    for (int axis = 0; axis < 2; ++axis) {
      if (!c.LogLinear[static_cast<std::size_t>(axis)]) continue;
      for (int i = 1; i <= kMonths; ++i) {
        if (c.XYData[static_cast<std::size_t>(axis)][static_cast<std::size_t>(i - 1)] <= 0) {
          return {{},
                  MonthlyField::None,
                  "Log of zero or negative number in point " + std::to_string(i),
                  ""};
        }
      }
    }
    out.curves.push_back(std::move(c));
  }
  GiveOtherUnitTheRightAxis(out.curves, units);
  return out;
}

void GiveOtherUnitTheRightAxis(std::vector<plot::PlotInfoRec>& curves,
                               std::vector<std::string> units) {
  // Mismatched or single-curve input is left as it is.
  if (curves.size() < 2 || units.size() != curves.size()) return;
  std::size_t other = 1;
  while (other < units.size() && units[other] == units[0]) ++other;
  if (other == units.size()) return;
  // Only the second curve draws the right-hand axis: the first curve of the other unit moves
  // there, the others keep their order.
  std::rotate(curves.begin() + 1, curves.begin() + static_cast<std::ptrdiff_t>(other),
              curves.begin() + static_cast<std::ptrdiff_t>(other) + 1);
  std::rotate(units.begin() + 1, units.begin() + static_cast<std::ptrdiff_t>(other),
              units.begin() + static_cast<std::ptrdiff_t>(other) + 1);
  for (std::size_t k = 0; k < curves.size(); ++k) {
    const auto n = static_cast<std::int16_t>(k + 1);
    curves[k].PlotNo = curves[k].SymbolNo = curves[k].ColorNo = n;
  }
  // The right axis spans the values of every curve in its unit, in round steps.
  plot::PlotInfoRec& right = curves[1];
  // These sentinels cross over as soon as any value of the right unit is seen.
  long double lo = 9.99e20L;
  long double hi = -9.99e20L;
  for (std::size_t k = 1; k < curves.size(); ++k) {
    if (units[k] != units[1]) continue;
    for (const double v : curves[k].XYData[plot::kY]) {
      lo = std::min<long double>(lo, v);
      hi = std::max<long double>(hi, v);
    }
  }
  right.DoYScale = true;
  if (right.LogLinear[plot::kY]) {
    ProposedRange r;
    r.min = lo;
    // A flat set of values (hi equal to lo) gets a maximum of lo * 10, so there is a decade to
    // round.
    r.max = hi > lo ? hi : lo * 10;
    ApplyNiceRange(r, true);
    right.MinV[plot::kY] = static_cast<double>(r.min);
    right.MaxV[plot::kY] = static_cast<double>(r.max);
    right.Form[plot::kY] = kLogAxisForm;
  } else {
    const plot::RoundTicks ticks = plot::RoundTicksFor(lo, hi);
    right.MinV[plot::kY] = static_cast<double>(ticks.Min);
    right.MaxV[plot::kY] = static_cast<double>(ticks.Max);
    right.MajorTicks[plot::kY] = static_cast<std::int16_t>(ticks.Intervals);
    right.Form[plot::kY] = {model::DecStyle::FixedDecimal, static_cast<std::int16_t>(ticks.Digits)};
  }
  // The right axis is drawn without minor ticks.
  right.MinorTicks[plot::kY] = 0;
  // Curves after the second that share its unit get the right axis's scale.
  for (std::size_t k = 2; k < curves.size(); ++k) {
    if (units[k] == units[1]) plot::CopyYScale(right, curves[k]);
  }
}

}  // namespace pvo::study
