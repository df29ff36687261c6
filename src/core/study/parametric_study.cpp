#include "core/study/parametric_study.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "core/model/bytes.h"
#include "core/model/errors.h"
#include "core/results/calculate.h"

namespace pvo::study {
namespace {

/// The longest axis title a curve record holds.

std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

double annualResult(const model::ProgramState& s, StudyResult r) {
  const model::PerfResultRec& year = s.PerfResults[13][0];
  switch (r) {
    case StudyResult::SolarFraction:
      return year.f;
    case StudyResult::Efficiency:
      return year.Efficiency;
    case StudyResult::Sold:
      return year.Sell;
    case StudyResult::Bought:
      return year.Buy;
    case StudyResult::LifeCycleSavings:
      return s.EconResults.LifeCycleSavings;
  }
  return 0;
}

}  // namespace

std::array<double, kStudyPoints> StudyValues(double low, double high) {
  std::array<double, kStudyPoints> x{};
  for (int i = 1; i <= kStudyPoints; ++i) {
    x[static_cast<std::size_t>(i - 1)] = low + (high - low) / 9 * (i - 1);
  }
  return x;
}

std::string CheckStudyValue(const input::InputRow& row, double value) {
  std::string message = input::ErrorCheck(row.TestType, value, row.form);
  if (message.empty()) message = input::PlainValueCheck(value);
  return message;
}

StoredValueRestorer::StoredValueRestorer(model::ParamBlock& params, int window, int kind, int item)
    : params_(params),
      window_(window),
      kind_(kind),
      item_(item),
      saved_(params.raw(window, kind, item)) {}

StoredValueRestorer::~StoredValueRestorer() {
  params_.raw(window_, kind_, item_) = saved_;
}

StudyRange ProposedStudyRange(const input::InputRow& row) {
  StudyRange r{row.PlotLow, row.PlotHigh};
  const std::optional<double> shown = input::ParseFieldNumber(row.Text);
  if (!shown || row.IsMonthly) return r;
  const double value = *shown;
  // The angles: every slope from horizontal to vertical, every direction.
  constexpr double kVerticalDeg = 90;
  if (row.TestType == 13) {
    r.low = 0;
    r.high = std::max(kVerticalDeg, value);
    return r;
  }
  if (row.TestType == input::kSignedAzimuthTestType) {
    r.low = -180;
    r.high = 180;
    return r;
  }
  if (value == 0) {
    r.low = 0;
    r.high = row.PlotHigh > 0 ? row.PlotHigh : 1;
  } else {
    r.low = std::min(0.5 * value, 1.5 * value);
    r.high = std::max(0.5 * value, 1.5 * value);
  }
  if (const std::optional<input::RuleLimits> limits = input::RuleLimitsOf(row.TestType)) {
    // Within the rule; an open lower limit is never reached by half of a value above it.
    r.low = std::max(r.low, limits->low);
    r.high = std::min(r.high, limits->high);
  }
  if (!(r.low < r.high)) {
    // A value at a limit of a narrow rule: the study's default range, widened to hold it.
    r.low = std::min(row.PlotLow, value);
    r.high = std::max(row.PlotHigh, value);
  }
  return r;
}

plot::PlotInfoRec MakeStudyCurve(const input::InputRow& row, const std::string& unit,
                                 const StudyRequest& request,
                                 const std::array<double, kStudyPoints>& x,
                                 const std::array<double, kStudyPoints>& y,
                                 const plot::AxisRange& yRange) {
  const StudyResultInfo& info = StudyResultInfoOf(request.result);
  plot::PlotInfoRec c;
  constexpr int n = kStudyPoints;
  // Each column has room for one value more than the points (as the records were allocated).
  c.XYDataSize = (n + 1) * static_cast<int>(sizeof(double));
  c.XYData[plot::kX].assign(x.begin(), x.end());
  c.XYData[plot::kY].assign(y.begin(), y.end());
  c.PlotType = plot::PlotTypeInd::Lines;
  c.DoSpline = request.spline;
  c.DoYScale = true;
  c.LogLinear = {false, false};
  c.GridLines = {request.gridLines, request.gridLines};
  // Ticks at round values on both axes; the points fall where they fall between them.
  const plot::RoundTicks xTicks = plot::RoundTicksFor(request.low, request.high);
  const plot::RoundTicks yTicks = plot::RoundTicksFor(yRange.Min, yRange.Max);
  c.MinV = {static_cast<double>(xTicks.Min), static_cast<double>(yTicks.Min)};
  c.MaxV = {static_cast<double>(xTicks.Max), static_cast<double>(yTicks.Max)};
  c.FirstRun = 1;
  c.LastRun = n;
  c.AxisVar = {0, 0};
  c.MajorTicks = {static_cast<std::int16_t>(xTicks.Intervals),
                  static_cast<std::int16_t>(yTicks.Intervals)};
  c.MinorTicks = {0, 0};
  // Axis titles are stored in Windows-1252 ("°C" is one byte there); the label's padding
  // stays out of them.
  std::string xName = trimRight(row.Label);
  if (!unit.empty()) xName += " [" + unit + "]";
  xName = model::utf8ToWindows1252(xName);
  if (xName.size() > plot::kAxisNameCapacity) xName.resize(plot::kAxisNameCapacity);
  c.AxisName = {xName, std::string(info.yLabel)};
  c.PlotNo = 1;
  // Labels with the decimals of their step: a round step needs no more.
  c.Form = {
      model::DecForm{model::DecStyle::FixedDecimal, static_cast<std::int16_t>(xTicks.Digits)},
      model::DecForm{model::DecStyle::FixedDecimal, static_cast<std::int16_t>(yTicks.Digits)}};
  c.LineNo = 1;
  c.SymbolNo = request.symbols ? 1 : 0;
  c.ColorNo = 0;
  return c;
}

StudyCurve RunStudy(model::ProgramState& state, const input::InputWindow& window,
                    const StudyRequest& request) {
  if (window.W != 1 || request.row < 2 || request.row > window.rowCount()) {
    throw InputError("Row " + std::to_string(request.row) +
                     " is not a parameter row of the system input window (rows 2 to " +
                     std::to_string(window.rowCount()) + ").");
  }
  const input::InputRow& row = window.row(request.row);
  if (row.Kind != input::RowKind::Numeric) {
    throw InputError("\"" + trimRight(row.Label) + "\" is a choice, not a number to vary.");
  }
  for (const auto& [which, v] : {std::pair{"low", request.low}, std::pair{"high", request.high}}) {
    const std::string message = CheckStudyValue(row, v);
    if (message.empty()) continue;
    // Named as the input windows name a refused row: its label, then the rule.
    std::ostringstream value;
    value.precision(15);
    value << v;
    throw InputError("\"" + trimRight(row.Label) + "\" (row " + std::to_string(request.row) +
                     "), " + which + " value " + value.str() + ": " + message);
  }
  if (!(request.low < request.high)) {
    throw InputError("The low value must be less than the high value.");
  }

  StudyCurve out;
  out.label = trimRight(row.Label);
  out.unit = row.Unit;
  out.x = StudyValues(request.low, request.high);
  {
    // A parameter with monthly values keeps them: the calculation puts each month's own value
    // over x_i, so every point gives the same result.
    // The points share the radiation steps where the row does not enter them (an area, an
    // efficiency, the load); a slope or an azimuth has each point's computed afresh.
    const StoredValueRestorer restore(state.Params, 1, window.T, request.row);
    calc::RadiationSteps steps;
    for (int i = 0; i < kStudyPoints; ++i) {
      state.Params.set(1, window.T, request.row, out.x[static_cast<std::size_t>(i)]);
      const results::CalculateOutcome outcome =
          results::Calculate(state, results::EconomicsRun::Always, steps);
      if (request.result == StudyResult::LifeCycleSavings && !outcome.economicsRefusal.empty()) {
        throw InputError(outcome.economicsRefusal);
      }
      out.y[static_cast<std::size_t>(i)] = annualResult(state, request.result);
    }
  }
  out.curve = MakeStudyCurve(row, out.unit, request, out.x, out.y, plot::StudyYRange(out.y));
  out.yRange = {out.curve.MinV[plot::kY], out.curve.MaxV[plot::kY]};  // as the plot's axis
  return out;
}

}  // namespace pvo::study
