// The parametric study on the calculation fixture's state: its points, the restored parameter,
// the refusals and the curve it hands to the plot window.
#include "core/study/parametric_study.h"

#include <gtest/gtest.h>

#include <cmath>

#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "core/calc/calc_fixture.h"
#include "core/input/input_rows.h"
#include "core/model/state.h"
#include "core/plot/new_plot.h"
#include "core/results/calculate.h"

namespace {

using pvo::input::InputWindow;
using pvo::model::ProgramState;
using pvo::study::RunStudy;
using pvo::study::StudyRequest;
using pvo::study::StudyResult;

/// The system window's row whose label starts with `label`.
int rowLabelled(const InputWindow& w, const std::string& label) {
  // Scans rows 1 through rowCount inclusive. rfind(label, 0) == 0 is a prefix test, so "Array
  // slope" matches a label with padding or a unit after it, and the first matching row wins.
  for (int r = 1; r <= w.rowCount(); ++r) {
    if (w.row(r).Label.rfind(label, 0) == 0) return r;
  }
  // Records a non-fatal failure and returns 0, which lies outside the scanned range, so the test
  // carries on and its later checks fail against row 0.
  ADD_FAILURE() << "no row " << label;
  return 0;
}

// Members initialise in declaration order: the state first, then the window built from it, then
// the slope row looked up in that window. Reordering them would build the window from an unset
// state.
struct StudyFixture : ::testing::Test {
  ProgramState state = pvo::testing::makeState(1, 1);
  InputWindow window = pvo::input::BuildInputWindow(state, 1);
  int slope = rowLabelled(window, "Array slope");

  // Returns the parameter's six stored bytes rather than its double value, so the restoration
  // checks compare the exact stored representation.
  std::array<std::uint8_t, 6> storedBytes(int row) const {
    return state.Params.raw(1, window.T, row).bytes;
  }
};

// For (30, 48) the step is (48 - 30) / 9 = 2, giving 30, 32, ..., 48: ten points that include both
// ends.
TEST(StudyValues, TenEquallySpacedValuesFromLowToHigh) {
  const auto x = pvo::study::StudyValues(30, 48);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(x[static_cast<std::size_t>(i)], 30 + 2 * i);
  // The order of operations: low + (high - low) / 9 * (i - 1).
  const auto y = pvo::study::StudyValues(0.1, 0.7);
  // Exact equality holds only if StudyValues uses the same operation order as this expression;
  // another order, such as low + (high - low) * i / 9, could differ in the last bit for 0.1..0.7.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(y[static_cast<std::size_t>(i)], 0.1 + (0.7 - 0.1) / 9 * i);
}

TEST_F(StudyFixture, EachPointIsTheCalculationAtThatValueAndTheValueIsRestored) {
  // 37.123 is not one of the study's points 30, 32, ..., 48, so an unchanged byte pattern
  // afterwards shows the original value was put back rather than a point left behind.
  state.Params.set(1, window.T, slope, 37.123);
  const auto before = storedBytes(slope);
  const auto curve = RunStudy(state, window, {slope, 30, 48, StudyResult::SolarFraction});
  EXPECT_EQ(storedBytes(slope), before);

  // Checks the first, a middle and the last point against a fresh state calculated on its own at
  // that x.
  for (const int i : {0, 4, 9}) {
    ProgramState ref = pvo::testing::makeState(1, 1);
    ref.Params.set(1, window.T, slope, curve.x[static_cast<std::size_t>(i)]);
    pvo::results::Calculate(ref, pvo::results::EconomicsRun::Always);
    EXPECT_EQ(curve.y[static_cast<std::size_t>(i)], ref.PerfResults[13][0].f) << "point " << i;
    // After the run the fixture's state still holds the results of the last point (x = 48),
    // although the parameter itself was restored.
    if (i == 9) {
      EXPECT_EQ(state.PerfResults[13][0].f, ref.PerfResults[13][0].f);  // the last point's
    }
  }
  // Guards against a study that left every point at the same value.
  EXPECT_NE(curve.y[0], curve.y[9]);
  // The Y range is the plot's axis: the values' outward-rounded range on round ticks.
  const pvo::plot::AxisRange values = pvo::plot::StudyYRange(curve.y);
  EXPECT_LE(curve.yRange.Min, values.Min);
  EXPECT_GE(curve.yRange.Max, values.Max);
  // Index 1 of the plot record is the Y axis; its limits are the curve's yRange converted to
  // double.
  EXPECT_EQ(static_cast<double>(curve.yRange.Min), curve.curve.MinV[1]);
  EXPECT_EQ(static_cast<double>(curve.yRange.Max), curve.curve.MaxV[1]);
}

TEST_F(StudyFixture, SharedRadiationStepsGiveEveryPointOfAPlainCalculationToTheBit) {
  // The points of a study share the months' radiation steps while the row does not enter them
  // (area, efficiency, load spread) and compute them again when it does (slope, azimuth); each
  // point must be what a calculation of its own gives, bit for bit.
  struct Case {
    const char* label;
    double low, high;
  };
  // Each case spans its whole range in ten points; the azimuth case runs from negative values
  // through 0 to 90.
  const Case cases[] = {{"Array area", 5, 60},
                        {"Array reference efficiency", 0.08, 0.2},
                        {"% standard deviation of load", 0, 60},
                        {"Array slope", 0, 90},
                        {"Array azimuth", -90, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const int row = rowLabelled(window, c.label);
    // One result read from the performance results and one from economics, so both paths are
    // compared for every row.
    for (const StudyResult result : {StudyResult::Bought, StudyResult::LifeCycleSavings}) {
      const auto curve = RunStudy(state, window, {row, c.low, c.high, result});
      for (std::size_t i = 0; i < curve.x.size(); ++i) {
        ProgramState ref = pvo::testing::makeState(1, 1);
        ref.Params.set(1, window.T, row, curve.x[i]);
        pvo::results::Calculate(ref, pvo::results::EconomicsRun::Always);
        const double expected = result == StudyResult::Bought ? ref.PerfResults[13][0].Buy
                                                              : ref.EconResults.LifeCycleSavings;
        // Comparing bit patterns also separates 0.0 from -0.0, which == on doubles treats as
        // equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(curve.y[i]), std::bit_cast<std::uint64_t>(expected))
            << "point " << i << ": " << curve.y[i] << " against " << expected;
      }
    }
  }
}

TEST_F(StudyFixture, EveryResultReadsItsOwnField) {
  struct Case {
    StudyResult result;
    double (*read)(const ProgramState&);
  };
  // The lambdas capture nothing, so each converts to the plain function pointer that Case holds.
  const Case cases[] = {
      {StudyResult::SolarFraction, [](const ProgramState& s) { return s.PerfResults[13][0].f; }},
      {StudyResult::Efficiency,
       [](const ProgramState& s) { return s.PerfResults[13][0].Efficiency; }},
      {StudyResult::Sold, [](const ProgramState& s) { return s.PerfResults[13][0].Sell; }},
      {StudyResult::Bought, [](const ProgramState& s) { return s.PerfResults[13][0].Buy; }},
      {StudyResult::LifeCycleSavings,
       [](const ProgramState& s) { return s.EconResults.LifeCycleSavings; }},
  };
  for (const Case& c : cases) {
    // The last point, index 9, is at slope 60, and after the run the state holds that point's
    // results, so each field is read straight from state.
    const auto curve = RunStudy(state, window, {slope, 10, 60, c.result});
    EXPECT_EQ(curve.y[9], c.read(state)) << static_cast<int>(c.result);
  }
}

TEST_F(StudyFixture, LifeCycleSavingsIsCalculatedWithEconomicsOff) {
  state.WType[2] = 0;
  // With WType[2] cleared, the Life Cycle Savings study must still match a plain default-state
  // calculation at slope 60.
  const auto curve = RunStudy(state, window, {slope, 10, 60, StudyResult::LifeCycleSavings});
  ProgramState on = pvo::testing::makeState(1, 1);
  on.Params.set(1, window.T, slope, 60);
  pvo::results::Calculate(on);
  EXPECT_EQ(curve.y[9], on.EconResults.LifeCycleSavings);
  // A zero at the first point would show that economics had been skipped there.
  EXPECT_NE(curve.y[0], 0);
}

TEST_F(StudyFixture, AMonthlyParameterKeepsItsMonthlyValuesAndGivesAFlatCurve) {
  pvo::testing::setMonthly(state, 3, 1, window.T, slope,
                           {50, 45, 40, 35, 30, 25, 25, 30, 35, 40, 45, 50});
  // Rebuilt so the window reflects the parameter now being monthly; the fixture's window was built
  // before setMonthly.
  window = pvo::input::BuildInputWindow(state, 1);
  const auto before = storedBytes(slope);
  const auto slots = state.MonthData;
  const auto curve = RunStudy(state, window, {slope, 10, 60, StudyResult::SolarFraction});
  // Every point equals the first: the study's single value does not override the twelve monthly
  // values.
  for (const double y : curve.y) EXPECT_EQ(y, curve.y[0]);
  EXPECT_EQ(storedBytes(slope), before);
  // MonthData is copied before the run and compared after it, so the monthly slots must come back
  // unchanged.
  EXPECT_EQ(state.MonthData, slots);
}

TEST_F(StudyFixture, ARefusedCalculationLeavesTheParameterAsItWas) {
  state.Params.set(1, window.T, slope, 33.3);
  const auto before = storedBytes(slope);
  // Performance refused at the first point (a month without valid radiation).
  ProgramState bad = state;
  // A negative H9[5] makes performance refuse at the first point, with a message containing "Solar
  // Rad.".
  bad.CurrentDataRec.H9[5] = pvo::model::Real48::fromDouble(-1);
  pvo::testing::expectInputError(
      [&] {
        RunStudy(bad, window, {slope, 10, 60, StudyResult::SolarFraction});
      },
      "Solar Rad.");
  // Even when the calculation throws mid-study, the copy's parameter bytes are back as before.
  EXPECT_EQ(bad.Params.raw(1, window.T, slope).bytes, before);

  // Economics refused (a period of 50 years): Life Cycle Savings stops, the others ignore it.
  state.Params.set(2, 1, 3, 50);
  // Only the Life Cycle Savings result runs economics and so fails. The Efficiency study below
  // succeeds on the same state, and both leave the slope's bytes unchanged.
  pvo::testing::expectInputError(
      [&] {
        RunStudy(state, window, {slope, 10, 60, StudyResult::LifeCycleSavings});
      },
      "39 years");
  EXPECT_EQ(storedBytes(slope), before);
  const auto curve = RunStudy(state, window, {slope, 10, 60, StudyResult::Efficiency});
  EXPECT_EQ(storedBytes(slope), before);
  EXPECT_GT(curve.y[0], 0);
}

TEST_F(StudyFixture, RefusalsBeforeAnyCalculation) {
  const double stored = state.Params.get(1, window.T, slope);
  // Cleared so that any calculation run by a refused request would show by setting it again.
  state.ResultsValid = false;
  struct Case {
    StudyRequest request;
    const char* message;
  };
  // Equal and reversed bounds, a bound outside the slope's 0..180 rule, a huge high value, row 1
  // (scanned but not a parameter) and a row past the end.
  const Case cases[] = {
      {{slope, 40, 40, StudyResult::SolarFraction}, "less than the high value"},
      {{slope, 50, 40, StudyResult::SolarFraction}, "less than the high value"},
      {{slope, -5, 40, StudyResult::SolarFraction}, "must be"},  // the slope's rule: 0..180
      {{slope, 10, 181, StudyResult::SolarFraction}, "must be"},
      {{slope, 10, 1e31, StudyResult::SolarFraction}, "must be"},
      {{1, 10, 20, StudyResult::SolarFraction}, "not a parameter row"},
      {{window.rowCount() + 1, 10, 20, StudyResult::SolarFraction}, "not a parameter row"},
  };
  for (const Case& c : cases) {
    pvo::testing::expectInputError([&] { RunStudy(state, window, c.request); }, c.message);
    EXPECT_EQ(state.Params.get(1, window.T, slope), stored);
    EXPECT_FALSE(state.ResultsValid) << "nothing was calculated";
  }
}

TEST_F(StudyFixture, TheCurveRecord) {
  StudyRequest request{slope, 30, 48, StudyResult::Sold};
  request.symbols = false;
  request.spline = true;
  request.gridLines = false;
  const auto out = RunStudy(state, window, request);
  const auto& c = out.curve;
  // One X value per study point.
  ASSERT_EQ(c.XYData[0].size(), 10u);
  EXPECT_EQ(c.XYDataSize, 88);
  EXPECT_EQ(c.XYData[0][9], 48);
  EXPECT_EQ(c.XYData[1][3], out.y[3]);
  EXPECT_EQ(c.MinV[0], 30);
  EXPECT_EQ(c.MaxV[0], 48);
  EXPECT_EQ(c.MinV[1], static_cast<double>(out.yRange.Min));
  EXPECT_EQ(c.MaxV[1], static_cast<double>(out.yRange.Max));
  // 30..48 in nine steps of 2; the Y axis in round steps of its own.
  EXPECT_EQ(c.MajorTicks[0], 9);
  // The Y tick count and digits are checked against RoundTicksFor on the same range, so they
  // follow whatever that function chooses.
  const pvo::plot::RoundTicks y = pvo::plot::RoundTicksFor(out.yRange.Min, out.yRange.Max);
  EXPECT_EQ(c.MajorTicks[1], y.Intervals);
  EXPECT_EQ(c.AxisName[0], "Array slope [degrees]");
  EXPECT_EQ(c.AxisName[1], "Electricity Sold [kW-hrs]");
  EXPECT_EQ(c.Form[0].Digits, 0);
  EXPECT_EQ(c.Form[1].Digits, y.Digits);
  EXPECT_EQ(c.Form[1].Style, pvo::model::DecStyle::FixedDecimal);
  EXPECT_TRUE(c.DoSpline);
  EXPECT_TRUE(c.DoYScale);
  // Both grid flags follow gridLines = false in the request, and SymbolNo 0 follows symbols =
  // false.
  EXPECT_EQ(c.GridLines, (std::array<bool, 2>{false, false}));
  EXPECT_EQ(c.SymbolNo, 0);
  EXPECT_EQ(c.LineNo, 1);
  EXPECT_EQ(c.PlotNo, 1);
  EXPECT_EQ(c.FirstRun, 1);
  // Runs 1 to 10, one for each point.
  EXPECT_EQ(c.LastRun, 10);
  EXPECT_EQ(c.PlotType, pvo::plot::PlotTypeInd::Lines);
}

// Study plots put their ticks at awkward values (Y 31.0, 32.2, 33.4 ...; X 10, 18, 26, 33 ...
// for a 10..80 study; "10.00 ... 100.00" for an area), titled the result without its unit and
// the row with the label's padding ("panel area)  [m^2]"). Both axes now run in round steps
// from a multiple of the step, labelled with the step's decimals, and each title is the name
// and its unit with one blank between.
TEST_F(StudyFixture, AxesTickAtRoundStepsAndTitlesCarryTheirUnitWithOneBlank) {
  const int area = rowLabelled(window, "Array area");
  struct Case {
    int row;
    double low, high;
    StudyResult result;
    double xMin, xMax;
    int xIntervals, xDigits;
    const char* yTitle;
  };
  // The X steps come out as 70 / 7 = 10, 90 / 9 = 10 and 0.8 / 8 = 0.1; only the last needs one
  // digit.
  for (const Case& c :
       {Case{slope, 10, 80, StudyResult::SolarFraction, 10, 80, 7, 0, "Solar Fraction [%]"},
        Case{area, 10, 100, StudyResult::Efficiency, 10, 100, 9, 0, "Efficiency [%]"},
        Case{area, 0.1, 0.9, StudyResult::Sold, 0.1, 0.9, 8, 1, "Electricity Sold [kW-hrs]"}}) {
    SCOPED_TRACE(c.high);
    const pvo::plot::PlotInfoRec p =
        RunStudy(state, window, {c.row, c.low, c.high, c.result}).curve;
    // A tolerance rather than equality, since 0.1 and 0.9 pass through rounding arithmetic.
    EXPECT_NEAR(p.MinV[0], c.xMin, 1e-12);
    EXPECT_NEAR(p.MaxV[0], c.xMax, 1e-12);
    EXPECT_EQ(p.MajorTicks[0], c.xIntervals);
    EXPECT_EQ(p.Form[0].Digits, c.xDigits);
    EXPECT_EQ(p.AxisName[1], c.yTitle);
    // No double blank anywhere in the X title, and it ends with the unit's closing bracket.
    EXPECT_EQ(p.AxisName[0].find("  "), std::string::npos) << p.AxisName[0];
    EXPECT_EQ(p.AxisName[0].back(), ']') << p.AxisName[0];
    const double step = (p.MaxV[1] - p.MinV[1]) / p.MajorTicks[1];
    // The mantissa is the step divided by its power of ten: step 0.05 gives log10 -1.301, floor
    // -2, 0.05 / 0.01 = 5. The 1e-9 keeps an exact power such as log10(100) from flooring one too
    // low.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                std::fabs(mantissa - 5) < 1e-9)
        << step;
    // std::remainder gives the signed distance to the nearest multiple of the step, so a minimum
    // on a multiple gives about 0 from either side.
    EXPECT_NEAR(std::remainder(p.MinV[1], step), 0, 1e-9 * step);
    // Every study value lies within the Y axis.
    for (const double y : p.XYData[1]) {
      EXPECT_GE(y, p.MinV[1]);
      EXPECT_LE(y, p.MaxV[1]);
    }
  }
}

TEST_F(StudyFixture, AUnitWithADegreeSignIsStoredInTheFileCodePage) {
  const int noct = rowLabelled(window, "Cell temperature at NOCT");
  const auto out = RunStudy(state, window, {noct, 40, 49, StudyResult::Efficiency});
  EXPECT_EQ(out.unit, "°C");
  const std::string& name = out.curve.AxisName[0];
  // The literal is split after \xB0 so that the following "C" is not read into the hex escape. The
  // title holds the degree sign as that single byte, while out.unit equals the source literal
  // "°C".
  EXPECT_NE(name.find(" [\xB0"
                      "C]"),
            std::string::npos)
      << name;
}

TEST(MakeNewPlot, AParametricPlotWithItsTitles) {
  // Two existing plots, so the new one is appended as the third and titled "Plot 3".
  std::vector<pvo::plot::TPlotWInfo> plots(2);
  pvo::plot::PlotInfoRec c;
  c.AxisName = {"Array slope [degrees]", "Efficiency"};
  c.XYData = {std::vector<double>{1, 2}, std::vector<double>{3, 4}};
  // MakeNewPlot appends to plots, growing it from 2 to 3.
  const auto& p = pvo::plot::MakeNewPlot(plots, pvo::plot::kParametricPlot, {c});
  ASSERT_EQ(plots.size(), 3u);
  EXPECT_EQ(p.Title, "Plot 3");
  EXPECT_EQ(p.PlotType, 2);
  EXPECT_EQ(p.PlotClipRect, (pvo::plot::Rect{100, 50, 600, 400}));
  EXPECT_EQ(p.GridLineColorNo, 9);
  // With one curve only the two axis titles are placed: X first, then the vertical, opaque Y
  // title.
  ASSERT_EQ(p.PlotText.size(), 2u);  // one curve: no legend
  EXPECT_EQ(p.PlotText[0].theText, "Array slope [degrees]");
  EXPECT_EQ(p.PlotText[0].theRect, (pvo::plot::Rect{350, 437, 999, 999}));
  EXPECT_EQ(p.PlotText[1].theRect, (pvo::plot::Rect{50, 225, 999, 999}));
  EXPECT_EQ(p.PlotText[1].Orientation, pvo::plot::OrientationType::Vert);
  EXPECT_EQ(p.PlotText[1].StyleNo, 1);
  EXPECT_EQ(p.PlotText[1].SizeNo, 16);
  EXPECT_TRUE(p.PlotText[1].Opaque);
  EXPECT_EQ(p.Curves.size(), 1u);
}

}  // namespace
