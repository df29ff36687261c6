// The monthly plot's quantities, its proposed Y range and the curves of its OK button.
#include "core/study/monthly_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/calc/calc_fixture.h"
#include "core/plot/axis.h"
#include "core/plot/axis_range.h"
#include "core/plot/new_plot.h"
#include "core/results/calculate.h"

namespace {

using pvo::model::DecStyle;
using pvo::study::MonthlyField;
using pvo::study::MonthlySource;
using pvo::study::ProposedRange;

// Traced through formerNiceBounds. For 3..97 the span 94 gives step 10, so the range is 0..100.
// For 0.012..0.027 the span 0.015 gives step 0.1, and because a fifth of it (0.02) still exceeds
// the span, the range is 0..0.04. For -12..37 the minimum steps down from -10 to -20 and the
// maximum goes up to 40.
TEST(NiceRange, WorkedExamples) {
  struct Case {
    long double min, max;
    long double wantMin, wantMax;
    const char* interval;
    int digits;
  };
  const Case cases[] = {
      {3, 97, 0, 100, "20.000", 0},         // step 10, five intervals shown with 3 digits
      {0.012, 0.027, 0, 0.04, "0.008", 3},  // step 0.02
      {-12, 37, -20, 40, "10.000", 0},
  };
  for (const Case& c : cases) {
    ProposedRange r;
    r.min = c.min;
    r.max = c.max;
    r.form = {DecStyle::FixedDecimal, 2};
    pvo::study::ApplyNiceRange(r, false);
    EXPECT_NEAR(static_cast<double>(r.min), static_cast<double>(c.wantMin), 1e-12) << c.max;
    EXPECT_NEAR(static_cast<double>(r.max), static_cast<double>(c.wantMax), 1e-12) << c.max;
    EXPECT_EQ(r.intervalText, c.interval);
    EXPECT_EQ(r.form.Digits, c.digits) << c.max;
  }
}

// A span of zero is left as it is, interval text included. With 3..97 on a log axis the bounds
// change but the interval text stays "7".
TEST(NiceRange, AnEmptyRangeAndALogAxisKeepTheIntervalText) {
  ProposedRange r;
  r.min = r.max = 5;
  r.intervalText = "7";
  pvo::study::ApplyNiceRange(r, false);
  EXPECT_EQ(r.min, 5);
  EXPECT_EQ(r.intervalText, "7");
  r.min = 3;
  r.max = 97;
  pvo::study::ApplyNiceRange(r, true);  // no fifth or half step on a log axis
  EXPECT_EQ(r.min, 0);
  EXPECT_EQ(r.max, 100);
  EXPECT_EQ(r.intervalText, "7");
}

// The monthly plot's range rounding as it was written before it shared the plot's outward
// rounding, kept literally so that the shared rule is shown to give the same bits.
void formerNiceBounds(long double& min, long double& max, bool logScale) {
  // The range to round; a span that is not greater than zero, NaN included, returns without a
  // change.
  const long double span = max - min;
  if (!(span > 0)) return;
  // trunc rounds the logarithm toward zero, so a span of 0.015 (log -1.82) gives a step of 0.1,
  // not 0.01.
  const long double a = std::trunc(pvo::plot::plotLog10(span));
  long double s = std::pow(10.0L, a);
  if (!logScale) {
    // On linear axes, a fifth of the step is taken when even that fifth exceeds the span;
    // otherwise a half is taken when the span is under half the step.
    if (s / 5 > span) {
      s = s / 5;
    } else if (span < s / 2) {
      s = s / 2;
    }
  }
  const long double oldMin = min;
  const long double oldMax = max;
  long double mn = s * std::trunc(oldMin / s);
  while (mn > oldMin) mn -= s;
  // The added step with the 0.99 factor keeps a maximum already on a multiple and takes the next
  // multiple otherwise. With step 10, 90 gives trunc(9.91) = 9, so 90 stays, and 97 gives
  // trunc(10.603) = 10, so 100.
  long double mx = s * std::trunc((s + 0.99L * oldMax) / s);
  while (mx < oldMax) mx += s;
  min = mn;
  max = mx;
}

// The bounds are compared by exact equality of long doubles, not within a tolerance.
TEST(NiceRange, BoundsAreBitForBitTheFormerRounding) {
  // A sweep over magnitudes, signs and widths, on linear and logarithmic axes.
  int compared = 0;
  for (int e = -6; e <= 12; ++e) {
    const long double scale = std::pow(10.0L, e);
    for (const long double lo : {-7.3L, -1.0L, 0.0L, 0.37L, 2.0L, 12.5L}) {
      for (const long double width : {0.013L, 0.3L, 1.0L, 4.4L, 9.99L, 73.0L}) {
        for (const bool log : {false, true}) {
          ProposedRange r;
          r.min = lo * scale;
          r.max = (lo + width) * scale;
          r.form = {DecStyle::FixedDecimal, 2};
          long double wantMin = r.min;
          long double wantMax = r.max;
          formerNiceBounds(wantMin, wantMax, log);
          pvo::study::ApplyNiceRange(r, log);
          ASSERT_EQ(r.min, wantMin) << static_cast<double>(lo * scale) << " " << log;
          ASSERT_EQ(r.max, wantMax) << static_cast<double>((lo + width) * scale) << " " << log;
          ++compared;
        }
      }
    }
  }
  // 19 exponents × 6 lows × 6 widths × 2 axes: 1368 comparisons, so that no loop can be skipped
  // without notice.
  EXPECT_EQ(compared, 19 * 6 * 6 * 2);
}

// RangeFieldText formats the value in the given form and keeps at most kRangeFieldLength
// characters. The log-axis form shows 12.345 as "12".
TEST(RangeFields, CutTheLimitToSixtyCharactersInTheLabelsFormat) {
  using pvo::study::RangeFieldText;
  EXPECT_EQ(RangeFieldText({DecStyle::FixedDecimal, 2}, 12.345L), "12.35");
  EXPECT_EQ(RangeFieldText(pvo::study::kLogAxisForm, 12.345L), "12");
  // 70 decimals make a 72-character text: the field keeps the first 60.
  const std::string full = pvo::model::FormatNum({DecStyle::FixedDecimal, 70}, 0.5L);
  ASSERT_GT(full.size(), pvo::study::kRangeFieldLength);
  EXPECT_EQ(RangeFieldText({DecStyle::FixedDecimal, 70}, 0.5L),
            full.substr(0, pvo::study::kRangeFieldLength));
}

// June's load is zeroed before Calculate, so June's bought energy is zero. The log-scale refusal
// below relies on this.
struct MonthlyFixture : ::testing::Test {
  MonthlyFixture() {
    state.Load[6].fill(0);  // nothing to buy in June
    pvo::results::Calculate(state);
  }
  pvo::model::ProgramState state = pvo::testing::makeState(1, 1);
};

TEST_F(MonthlyFixture, QuantitiesFollowTheResultsWindowAndTheUnitSystem) {
  // Quantity k + 1 of the source sits at index k: index 4 is column 5, Sell or Excess, and index 3
  // is f.
  auto results = pvo::study::MonthlyVariables(state, MonthlySource::Results);
  ASSERT_EQ(results.size(), 6u);
  EXPECT_EQ(results[4].text, "Sell");
  EXPECT_EQ(results[3].unit, " [%]");
  state.CalcSystemType = 3;
  EXPECT_EQ(pvo::study::MonthlyVariables(state, MonthlySource::Results)[4].text, "Excess");
  auto weather = pvo::study::MonthlyVariables(state, MonthlySource::Weather);
  ASSERT_EQ(weather.size(), 3u);
  EXPECT_EQ(weather[1].unit, " [°C]");
  state.Units = pvo::model::UnitSystemType::Eng;
  EXPECT_EQ(pvo::study::MonthlyVariables(state, MonthlySource::Weather)[0].unit, " [Btu/ft2]");
  // MonthlyValue takes (state, source, month, quantity). Results quantity 1 is the month's hour-0
  // Solar, and weather quantity 2 reads T9 of the month.
  EXPECT_EQ(pvo::study::MonthlyValue(state, MonthlySource::Results, 7, 1),
            state.PerfResults[7][0].Solar);
  EXPECT_EQ(pvo::study::MonthlyValue(state, MonthlySource::Weather, 2, 2),
            state.CurrentDataRec.T9[2].toDouble());
}

TEST_F(MonthlyFixture, TwoCurvesShareTheFirstCurvesRange) {
  // Solar and Load share the kW-hrs unit, so the second curve draws on the first curve's Y range
  // and sets no Y scale of its own.
  const auto proposed = pvo::study::ProposeRange(state, MonthlySource::Results, {1, 3}, false, "5");
  pvo::study::MonthlyPlotRequest req;
  req.variables = {1, 3};
  req.minimumText = pvo::model::FormatNum(proposed.form, proposed.min);
  req.maximumText = pvo::model::FormatNum(proposed.form, proposed.max);
  req.intervalText = proposed.intervalText;
  req.form = proposed.form;
  req.gridLines = true;
  const auto out = pvo::study::MakeMonthlyCurves(state, req);
  ASSERT_TRUE(out.ok());
  ASSERT_EQ(out.curves.size(), 2u);
  const auto& c1 = out.curves[0];
  const auto& c2 = out.curves[1];
  EXPECT_EQ(c1.AxisName[0], "Month");
  EXPECT_EQ(c1.AxisName[1], "Solar [kW-hrs]");  // one blank (the unit's padding made two)
  EXPECT_EQ(c1.MinV[0], 1);
  EXPECT_EQ(c1.MaxV[0], 12);
  // The months 1 to 12 give 11 intervals on the X axis.
  EXPECT_EQ(c1.MajorTicks[0], 11);
  EXPECT_EQ(c1.XYDataSize, 96);
  // XYData is indexed from zero, so index 6 is July.
  EXPECT_EQ(c1.XYData[1][6], state.PerfResults[7][0].Solar);
  EXPECT_EQ(c2.XYData[1][0], state.PerfResults[1][0].Load);
  EXPECT_EQ(c2.MinV[1], c1.MinV[1]);
  EXPECT_EQ(c2.MaxV[1], c1.MaxV[1]);
  EXPECT_FALSE(c2.DoYScale);
  EXPECT_EQ(c2.PlotNo, 2);
  EXPECT_EQ(c2.SymbolNo, 2);
  EXPECT_EQ(c2.ColorNo, 2);
  EXPECT_GT(c1.MajorTicks[1], 0);
  // The request's gridLines turns grids on for both axes.
  EXPECT_EQ(c1.GridLines, (std::array<bool, 2>{true, true}));
}

// Solar [kW-hrs] with f [%] drew f as a flat line on the 0..7000 axis, the Y title naming only
// Solar; a right-hand axis came only when the user edited curve 2's range. A quantity of
// another unit gets the right axis at once, in round steps over its own values, and the left
// range is proposed from the first unit's quantities alone. Listed after a second quantity of
// the first unit, it moves up to draw the right axis.
TEST_F(MonthlyFixture, AQuantityOfAnotherUnitGetsTheRightAxisAtOnce) {
  // f is the quantity with another unit. In the three-quantity case f is listed third, yet it
  // comes out as curves[1], ahead of Load.
  for (const std::vector<int>& chosen : {std::vector<int>{1, 4}, std::vector<int>{1, 3, 4}}) {
    SCOPED_TRACE(chosen.size());
    const auto proposed =
        pvo::study::ProposeRange(state, MonthlySource::Results, chosen, false, "5");
    double solarMax = 0;
    double loadMax = 0;
    for (int m = 1; m <= 12; ++m) {
      solarMax = std::max(solarMax, state.PerfResults[m][0].Solar);
      loadMax = std::max(loadMax, state.PerfResults[m][0].Load);
    }
    // The proposed left maximum stays within twice the largest monthly kW-hrs value.
    EXPECT_LE(static_cast<double>(proposed.max), 2 * std::max(solarMax, loadMax));
    pvo::study::MonthlyPlotRequest req;
    req.variables = chosen;
    req.minimumText = pvo::model::FormatNum(proposed.form, proposed.min);
    req.maximumText = pvo::model::FormatNum(proposed.form, proposed.max);
    req.intervalText = proposed.intervalText;
    req.form = proposed.form;
    const auto out = pvo::study::MakeMonthlyCurves(state, req);
    ASSERT_TRUE(out.ok());
    ASSERT_EQ(out.curves.size(), chosen.size());
    const auto& f = out.curves[1];
    EXPECT_EQ(f.AxisName[1], "f [%]");
    EXPECT_TRUE(f.DoYScale);
    EXPECT_EQ(f.PlotNo, 2);
    EXPECT_EQ(f.SymbolNo, 2);
    // Start values assume that f lies within 0 to 100 %.
    double lo = 100, hi = 0;
    for (const double v : f.XYData[1]) lo = std::min(lo, v), hi = std::max(hi, v);
    // The right axis is expected to take exactly the round ticks of f's own minimum and maximum.
    const pvo::plot::RoundTicks ticks = pvo::plot::RoundTicksFor(lo, hi);
    EXPECT_EQ(f.MinV[1], static_cast<double>(ticks.Min));
    EXPECT_EQ(f.MaxV[1], static_cast<double>(ticks.Max));
    EXPECT_EQ(f.MajorTicks[1], ticks.Intervals);
    // A span under 101 means a percentage scale, not the kW-hrs range.
    EXPECT_LT(f.MaxV[1] - f.MinV[1], 101);
    if (chosen.size() == 3) {
      EXPECT_EQ(out.curves[2].AxisName[1], "Load [kW-hrs]");
      EXPECT_FALSE(out.curves[2].DoYScale);
      EXPECT_EQ(out.curves[2].MinV[1], out.curves[0].MinV[1]);
      EXPECT_EQ(out.curves[2].PlotNo, 3);
    }
    // The new plot titles the right axis with the quantity.
    std::vector<pvo::plot::TPlotWInfo> plots;
    // Text width is measured as 7 units per character.
    const auto& plot =
        pvo::plot::MakeNewPlot(plots, pvo::plot::kMonthlyPlot, out.curves,
                               [](const std::string& t) { return static_cast<int>(7 * t.size()); });
    int rightTitles = 0;
    // The right axis title is plot text with LegendPlotNo 0 and the quantity's text; exactly one
    // is wanted.
    for (const auto& t : plot.PlotText)
      if (t.LegendPlotNo == 0 && t.theText == "f [%]") ++rightTitles;
    EXPECT_EQ(rightTitles, 1);
  }
}

// The base request, quantity 6 over 0..100 in steps of 20, is accepted, as checked at the end. A
// field refusal names the field and leaves the message empty. With a log scale and a minimum of 1
// the fields pass, but June's zero (from the fixture) is refused with a message naming point 6 and
// no field.
TEST_F(MonthlyFixture, Refusals) {
  pvo::study::MonthlyPlotRequest base;
  base.variables = {6};
  base.minimumText = "0";
  base.maximumText = "100";
  base.intervalText = "20";
  struct Case {
    void (*change)(pvo::study::MonthlyPlotRequest&);
    MonthlyField field;
    const char* message;
  };
  const Case cases[] = {
      {[](auto& r) { r.minimumText = "x"; }, MonthlyField::Minimum, ""},
      {[](auto& r) { r.maximumText = "0"; }, MonthlyField::Maximum, ""},
      {[](auto& r) { r.intervalText = "0"; }, MonthlyField::Interval, ""},
      {[](auto& r) { r.logScale = true; }, MonthlyField::Minimum, ""},
      {[](auto& r) {
         r.logScale = true;
         r.minimumText = "1";
       },
       MonthlyField::None, "Log of zero or negative number in point 6"},
  };
  for (const Case& c : cases) {
    auto req = base;
    c.change(req);
    const auto out = pvo::study::MakeMonthlyCurves(state, req);
    EXPECT_TRUE(out.curves.empty());
    EXPECT_EQ(out.refusedField, c.field);
    EXPECT_EQ(out.message, c.message);
  }
  EXPECT_TRUE(pvo::study::MakeMonthlyCurves(state, base).ok());
}

// The expected title's unit holds the single byte given. The literal is split so that the hex
// escape does not also take the following "C", which is a hex digit.
TEST_F(MonthlyFixture, WeatherTitlesAreStoredInTheFileCodePage) {
  pvo::study::MonthlyPlotRequest req;
  req.source = MonthlySource::Weather;
  req.variables = {2};
  req.minimumText = "-10";
  req.maximumText = "30";
  req.intervalText = "10";
  const auto out = pvo::study::MakeMonthlyCurves(state, req);
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.curves[0].AxisName[1],
            "Amb. Temp. [\xB0"
            "C]");
  // The range -10..30 in steps of 10 gives 4 intervals.
  EXPECT_EQ(out.curves[0].MajorTicks[1], 4);
}

}  // namespace
