#include "core/plot/plot_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace pvo::plot {
namespace {

using model::DecForm;
using model::DecStyle;

constexpr DecForm fixed(int digits) {
  return {DecStyle::FixedDecimal, static_cast<std::int16_t>(digits)};
}
constexpr DecForm floating(int digits) {
  return {DecStyle::FloatDecimal, static_cast<std::int16_t>(digits)};
}

// A curve of monthly energy: X months 1..12 in 11 intervals (F, 0 digits), Y 0..2500 in five
// intervals (E, 2 digits).
PlotInfoRec monthlyCurve(const std::string& yTitle, int colorNo) {
  PlotInfoRec c;
  c.XYData[kX] = {1, 2, 3};
  c.XYData[kY] = {100, 200, 300};
  c.XYDataSize = 96;
  c.MinV = {1, 0};
  c.MaxV = {12, 2500};
  c.MajorTicks = {11, 5};
  c.Form = {fixed(0), floating(2)};
  c.AxisName = {"Month", yTitle};
  c.LineNo = 1;
  c.SymbolNo = static_cast<std::int16_t>(colorNo);
  c.ColorNo = static_cast<std::int16_t>(colorNo);
  return c;
}

TPlotWInfo plotWith(int curves) {
  TPlotWInfo p;
  p.AxisSizeNo = {12, 12, 12, 12};
  const char* titles[] = {"Solar kWh", "Load kWh", "Sold kWh"};
  for (int k = 0; k < curves; ++k) {
    p.Curves.push_back(monthlyCurve(titles[k], k + 1));
    p.Curves.back().PlotNo = static_cast<std::int16_t>(k + 1);
  }
  // Three curves get distinct Y ranges so that a curve's own values can be recognised.
  for (int k = 0; k < curves; ++k)
    p.Curves[static_cast<std::size_t>(k)].MaxV[kY] = 1000.0 * (k + 1);
  PlotTextRec legend;
  legend.theText = "Load kWh";
  legend.LegendPlotNo = 2;
  p.PlotText.push_back(legend);
  return p;
}

TEST(ModPlotEditOpen, ListsCurvesAndShowsTheLastOne) {
  TPlotWInfo plot = plotWith(3);
  plot.Curves[2].MajorTicks[kY] = 4;
  plot.Curves[2].Form[kY] = fixed(1);
  plot.Curves[2].MajorTicks[kX] = 0;  // no intervals: the interval shows the whole range
  plot.Curves[2].LineNo = 4;          // dashed: not in the Line list
  for (PlotInfoRec& c : plot.Curves) c.PlotNo = 9;  // stale: the dialog numbers them itself
  ModPlotEdit edit(plot);

  EXPECT_EQ(edit.curveLines(),
            (std::vector<std::string>{"1. Solar kWh vs. Month", "2. Load kWh vs. Month",
                                      "3. Sold kWh vs. Month"}));
  EXPECT_EQ(edit.plotNo(), 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(plot.Curves[static_cast<std::size_t>(k)].PlotNo, k + 1);

  const ModPlotFields& f = edit.fields();
  EXPECT_EQ(f.Axis[kX].Minimum, "1");
  EXPECT_EQ(f.Axis[kX].Maximum, "12");
  EXPECT_EQ(f.Axis[kX].Interval, "11.0");  // whole range, one digit more than the labels
  EXPECT_EQ(f.Axis[kX].StyleIndex, 1);
  EXPECT_EQ(f.Axis[kX].DigitIndex, 0);
  EXPECT_EQ(f.Axis[kY].Minimum, "0.0");
  EXPECT_EQ(f.Axis[kY].Maximum, "3000.0");
  EXPECT_EQ(f.Axis[kY].Interval, "750.00");  // 3000 / 4
  EXPECT_EQ(f.Axis[kX].Size, "12");
  EXPECT_EQ(f.LineIndex, -1);
  EXPECT_EQ(f.SymbolIndex, 3);
  EXPECT_EQ(f.ColorIndex, 3);
}

TEST(ModPlotEditOpen, ExponentialIntervalAndLogAxis) {
  TPlotWInfo plot = plotWith(1);
  plot.Curves[0].LogLinear[kX] = true;
  plot.Curves[0].GridLines[kY] = true;
  ModPlotEdit edit(plot);
  const ModPlotFields& f = edit.fields();
  EXPECT_EQ(f.Axis[kY].Minimum, "0.00E+00");
  EXPECT_EQ(f.Axis[kY].Maximum, "1.00E+03");
  EXPECT_EQ(f.Axis[kY].Interval, "2.000E+02");
  EXPECT_EQ(f.Axis[kY].StyleIndex, 0);
  EXPECT_TRUE(f.Axis[kX].Log);
  EXPECT_FALSE(f.Axis[kX].IntervalShown);
  EXPECT_TRUE(f.Axis[kY].IntervalShown);
  EXPECT_TRUE(f.Axis[kY].Gridlines);
  EXPECT_EQ(edit.curveLines(), std::vector<std::string>{"1. Solar kWh vs. Month"});
}

TEST(ModPlotEditFormat, WrittenAtOnceAndUndoneByCancel) {
  TPlotWInfo plot = plotWith(1);
  const TPlotWInfo original = plot;
  ModPlotEdit edit(plot);
  edit.fields().Axis[kY].Maximum = "typed";
  edit.fields().Axis[kY].StyleIndex = 0;
  edit.fields().Axis[kY].DigitIndex = 1;
  edit.formatChanged(kY);
  EXPECT_EQ(plot.Curves[0].Form[kY], floating(1));
  EXPECT_EQ(edit.fields().Axis[kY].Minimum, "0.0E+00");
  EXPECT_EQ(edit.fields().Axis[kY].Maximum, "1.0E+03");  // the typed text is replaced

  edit.cancel();
  EXPECT_EQ(plot, original);
}

TEST(ModPlotEditScale, LogRadioShowsFixedZeroWithoutWriting) {
  TPlotWInfo plot = plotWith(1);
  const TPlotWInfo original = plot;
  ModPlotEdit edit(plot);
  edit.scaleChanged(kY, true);
  EXPECT_FALSE(edit.fields().Axis[kY].IntervalShown);
  EXPECT_EQ(edit.fields().Axis[kY].StyleIndex, 1);
  EXPECT_EQ(edit.fields().Axis[kY].DigitIndex, 0);
  EXPECT_EQ(plot, original);
  edit.scaleChanged(kY, false);
  EXPECT_TRUE(edit.fields().Axis[kY].IntervalShown);
  EXPECT_FALSE(edit.fields().Axis[kY].Log);
}

TEST(ModPlotEditSelect, RestoresThePreviousCurveAndShowsTheNewOne) {
  TPlotWInfo plot = plotWith(3);
  const TPlotWInfo original = plot;
  ModPlotEdit edit(plot);
  edit.fields().Axis[kY].StyleIndex = 1;
  edit.formatChanged(kY);  // written into curve 3
  edit.fields().Axis[kX].Minimum = "4";
  ASSERT_NE(plot.Curves[2].Form[kY], original.Curves[2].Form[kY]);

  edit.selectCurve(1);
  EXPECT_EQ(plot.Curves[2], original.Curves[2]);
  EXPECT_EQ(edit.plotNo(), 1);
  EXPECT_EQ(edit.fields().Axis[kY].Maximum, "1.00E+03");  // curve 1's own Y range
  EXPECT_EQ(edit.fields().ColorIndex, 1);
  EXPECT_EQ(edit.fields().Axis[kX].Minimum, "4");  // X fields are kept
}

TEST(ModPlotEditCancel, RestoresEveryCurveBitForBit) {
  TPlotWInfo plot = plotWith(3);
  for (PlotInfoRec& c : plot.Curves) c.PlotNo = 0;  // opening renumbers before the backups
  ModPlotEdit edit(plot);
  const TPlotWInfo numbered = plot;

  edit.fields().Axis[kX].StyleIndex = 0;
  edit.formatChanged(kX);
  edit.selectCurve(2);
  edit.fields().Axis[kY].DigitIndex = 5;
  edit.formatChanged(kY);
  // A refused OK has already written into curve 2 (the target) and curve 1 (its X copy).
  edit.fields().Axis[kX].Minimum = "3";
  edit.fields().Axis[kX].Maximum = "30";
  edit.fields().Axis[kY].Maximum = "-1";
  edit.fields().LineIndex = 3;
  ASSERT_EQ(edit.accept(), (FieldRefusal{EditField::MaxY, RefusalReason::NotAboveMinimum}));
  ASSERT_EQ(plot.Curves[0].MaxV[kX], 30);

  edit.cancel();
  EXPECT_EQ(plot, numbered);
}

// Single curve, X 1..12 and Y 0..1000: which field each entry refuses, and which limits are
// stored by then.
TEST(ModPlotEditAccept, RefusalsKeepTheLimitsAcceptedBeforeThem) {
  struct Case {
    const char* name;
    bool logX, logY;
    const char *minX, *maxX, *minY, *maxY;
    FieldRefusal refusal;
    std::array<double, 2> minV, maxV;
  } cases[] = {
      // clang-format off
      {"min x not a number", false, false, "abc", "20", "5", "50", {EditField::MinX, RefusalReason::NotANumber}, {1, 0}, {12, 1000}},
      {"empty min x", false, false, "", "20", "5", "50", {EditField::MinX, RefusalReason::NotANumber}, {1, 0}, {12, 1000}},
      {"max x equal", false, false, "2", "2", "5", "50", {EditField::MaxX, RefusalReason::NotAboveMinimum}, {2, 0}, {12, 1000}},
      {"max x below", false, false, "2", "1.5", "5", "50", {EditField::MaxX, RefusalReason::NotAboveMinimum}, {2, 0}, {12, 1000}},
      {"min y trailing blank", false, false, "2", "20", "5 ", "50", {EditField::MinY, RefusalReason::NotANumber}, {2, 0}, {20, 1000}},
      {"max y below", false, false, "2", "20", "5", "-3", {EditField::MaxY, RefusalReason::NotAboveMinimum}, {2, 5}, {20, 1000}},
      {"max y beyond double", false, false, "2", "20", "5", "1e400", {EditField::MaxY, RefusalReason::NotANumber}, {2, 5}, {20, 1000}},
      {"log x minimum 0", true, false, "0", "20", "5", "50", {EditField::MinX, RefusalReason::NotPositiveOnLog}, {1, 0}, {12, 1000}},
      {"log y minimum negative", false, true, "2", "20", "-1", "50", {EditField::MinY, RefusalReason::NotPositiveOnLog}, {2, 0}, {20, 1000}},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPlotWInfo plot = plotWith(1);
    ModPlotEdit edit(plot);
    ModPlotFields& f = edit.fields();
    f.Axis[kX].Log = c.logX;
    f.Axis[kY].Log = c.logY;
    f.Axis[kX].Minimum = c.minX;
    f.Axis[kX].Maximum = c.maxX;
    f.Axis[kY].Minimum = c.minY;
    f.Axis[kY].Maximum = c.maxY;
    f.Axis[kX].Interval = "3";
    f.LineIndex = 3;
    f.Smoothing = true;
    f.Axis[kX].DigitIndex = 2;
    EXPECT_EQ(edit.accept(), c.refusal);
    const PlotInfoRec& curve = plot.Curves[0];
    EXPECT_EQ(curve.MinV, c.minV);
    EXPECT_EQ(curve.MaxV, c.maxV);
    // The steps after the limits are still done.
    EXPECT_EQ(curve.LogLinear, (std::array<bool, 2>{c.logX, c.logY}));
    // Range over the interval 3 with the limits as stored: 11/3, 10/3 or 18/3.
    EXPECT_EQ(curve.MajorTicks[kX], std::lround((c.maxV[kX] - c.minV[kX]) / 3));
    EXPECT_EQ(curve.Form[kX], fixed(2));
    EXPECT_EQ(curve.LineNo, 3);
    EXPECT_TRUE(curve.DoSpline);
  }
}

TEST(ModPlotEditAccept, AllAcceptedStoresEverything) {
  TPlotWInfo plot = plotWith(1);
  ModPlotEdit edit(plot);
  ModPlotFields& f = edit.fields();
  f.Axis[kX].Size = " 14";
  f.Axis[kY].Size = "9";
  f.Axis[kX].Maximum = "20";
  f.Axis[kY].Minimum = "0.5";
  f.Axis[kY].Maximum = "5E3";
  f.Axis[kY].Log = true;
  f.Axis[kX].Gridlines = true;
  f.SymbolIndex = 15;
  f.ColorIndex = 0;
  EXPECT_EQ(edit.accept(), std::nullopt);
  const PlotInfoRec& curve = plot.Curves[0];
  EXPECT_EQ(plot.AxisSizeNo, (std::array<std::int32_t, 4>{12, 14, 9, 12}));
  EXPECT_EQ(curve.MinV, (std::array<double, 2>{1, 0.5}));
  EXPECT_EQ(curve.MaxV, (std::array<double, 2>{20, 5000}));
  EXPECT_EQ(curve.GridLines, (std::array<bool, 2>{true, false}));
  EXPECT_EQ(curve.LogLinear, (std::array<bool, 2>{false, true}));
  EXPECT_EQ(curve.MajorTicks[kX], 19);  // round(19 / 1.0): the shown interval left as it was
  EXPECT_EQ(curve.SymbolNo, 15);
  EXPECT_EQ(curve.ColorNo, 0);
}

TEST(ModPlotEditAccept, AxisSizesMustBeWholeNumbers) {
  const struct {
    const char *x, *y;
    FieldRefusal refusal;
  } cases[] = {
      {"12.5", "12", {EditField::SizeX, RefusalReason::NotAnInteger}},
      {"", "12", {EditField::SizeX, RefusalReason::NotAnInteger}},
      {"12", "1e1", {EditField::SizeY, RefusalReason::NotAnInteger}},
      {"0", "12", {EditField::SizeX, RefusalReason::SizeOutOfRange}},
      {"12", "1000", {EditField::SizeY, RefusalReason::SizeOutOfRange}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.x) + " / " + c.y);
    TPlotWInfo plot = plotWith(1);
    const TPlotWInfo original = plot;
    ModPlotEdit edit(plot);
    edit.fields().Axis[kX].Size = c.x;
    edit.fields().Axis[kY].Size = c.y;
    edit.fields().Axis[kX].Maximum = "20";
    EXPECT_EQ(edit.accept(), c.refusal);
    EXPECT_EQ(plot, original);  // a refused size stores nothing
  }
}

// Range 0..10 on X: the major intervals from the typed width. A width that gives other
// intervals than typed is said at OK (it was changed without a word: an interval of 1000 read
// 30.0 the next time the dialog opened).
TEST(ModPlotEditAccept, MajorTicksFromTheInterval) {
  const struct {
    const char* interval;
    int ticks;
    bool said;
  } cases[] = {
      {"2", 5, false},   {"3", 3, true},      {"4", 2, true},     // round(2.5) goes to the even 2
      {"6.6", 2, true},  {"-2", -5, false},   {"abc", 5, true},   // not a number: 5
      {"0", 5, true},    {"9e-9", 5, true},   {"1e-8", 5, true},  // below 1e-8 (and 1e9 intervals)
      {"30", 1, true},   {"inf", 1, true},                        // wider than the range
      {"1e-4", 5, true},                                          // 100000 do not fit: 5
      {"2.5", 4, false}, {"0.1", 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.interval);
    TPlotWInfo plot = plotWith(1);
    ModPlotEdit edit(plot);
    edit.fields().Axis[kX].Minimum = "0";
    edit.fields().Axis[kX].Maximum = "10";
    edit.fields().Axis[kX].Interval = c.interval;
    ASSERT_EQ(edit.accept(), std::nullopt);
    EXPECT_EQ(plot.Curves[0].MajorTicks[kX], c.ticks);
    EXPECT_EQ(edit.corrections().size(), c.said ? 1U : 0U);
  }
  TPlotWInfo plot = plotWith(2);
  plot.Curves[1].DoYScale = true;
  plot.Curves[1].MinV[kY] = 20;
  plot.Curves[1].MaxV[kY] = 50;
  ModPlotEdit edit(plot);
  ASSERT_EQ(edit.plotNo(), 2);
  edit.fields().Axis[kY].Interval = "1000";
  ASSERT_EQ(edit.accept(), std::nullopt);
  EXPECT_EQ(edit.corrections(),
            std::vector<std::string>{"The Y-axis interval 1000 is wider than the range 20 to 50: "
                                     "one interval of 30 is drawn."});
  edit.fields().Axis[kY].Interval = "4";
  ASSERT_EQ(edit.accept(), std::nullopt);
  EXPECT_EQ(edit.corrections(),
            std::vector<std::string>{"The Y-axis interval 4 and the range 20 to 50 give no whole "
                                     "number of intervals: 8 intervals of 3.75 are drawn."});
}

// A limit shows as stored: the axis format's digits, more where they would show another value
// (a maximum of 36.52 on an axis labelled without decimals showed "37").
TEST(ModPlotEditOpen, LimitsShowAsStored) {
  EXPECT_EQ(pvo::plot::LimitText(fixed(0), 36.52), "36.52");
  EXPECT_EQ(pvo::plot::LimitText(fixed(0), 40), "40");
  EXPECT_EQ(pvo::plot::LimitText(fixed(2), 2500), "2500.00");
  EXPECT_EQ(pvo::plot::LimitText(fixed(1), -0.125), "-0.125");
  TPlotWInfo plot = plotWith(1);
  plot.Curves[0].Form[kY] = fixed(0);
  plot.Curves[0].MaxV[kY] = 36.52;
  ModPlotEdit edit(plot);
  EXPECT_EQ(edit.fields().Axis[kY].Maximum, "36.52");
  // Left as shown, the limit keeps its stored value bit for bit.
  ASSERT_EQ(edit.accept(), std::nullopt);
  EXPECT_EQ(plot.Curves[0].MaxV[kY], 36.52);
}

TEST(ModPlotEditAccept, SecondCurveSelectedCarriesTheXAxisToTheFirst) {
  TPlotWInfo plot = plotWith(2);
  ModPlotEdit edit(plot);
  ASSERT_EQ(edit.plotNo(), 2);
  ModPlotFields& f = edit.fields();
  f.Axis[kX].Minimum = "0";
  f.Axis[kX].Maximum = "20";
  f.Axis[kX].Interval = "4";
  f.Axis[kX].Gridlines = true;
  f.Axis[kX].StyleIndex = 0;
  f.Axis[kY].Maximum = "3000";
  ASSERT_EQ(edit.accept(), std::nullopt);
  for (const PlotInfoRec& c : plot.Curves) {
    EXPECT_EQ(c.MinV[kX], 0);
    EXPECT_EQ(c.MaxV[kX], 20);
    EXPECT_EQ(c.MajorTicks[kX], 5);
    EXPECT_TRUE(c.GridLines[kX]);
    EXPECT_EQ(c.Form[kX], floating(0));
  }
  EXPECT_EQ(plot.Curves[1].MaxV[kY], 3000);
  EXPECT_EQ(plot.Curves[0].MaxV[kY], 1000);  // the first curve's Y axis is its own
}

TEST(ModPlotEditAccept, ThirdCurveSelectedAxesGoToTheFirst) {
  TPlotWInfo plot = plotWith(3);
  ModPlotEdit edit(plot);
  edit.fields().Axis[kY].Maximum = "4000";
  edit.fields().ColorIndex = 7;
  ASSERT_EQ(edit.accept(), std::nullopt);
  EXPECT_EQ(plot.Curves[0].MaxV[kY], 4000);  // shown from curve 3, written to curve 1
  // Curve 2's range differs from the left axis: it is shown on the right one. Curve 3's own
  // range 0..3000 no axis shows: it is drawn on the left axis.
  EXPECT_TRUE(plot.Curves[1].DoYScale);
  EXPECT_EQ(plot.Curves[1].MaxV[kY], 2000);
  EXPECT_EQ(plot.Curves[2].MaxV[kY], 4000);
  EXPECT_EQ(plot.Curves[2].ColorNo, 7);
  EXPECT_EQ(plot.Curves[0].ColorNo, 1);
}

TEST(ModPlotEditDelete, FirstOfThreeHandsTheAxesToTheSecond) {
  TPlotWInfo plot = plotWith(3);
  const TPlotWInfo original = plot;
  ModPlotEdit edit(plot);
  edit.selectCurve(1);
  EXPECT_EQ(edit.deleteSelected(), CurveDeletion::Removed);
  ASSERT_EQ(plot.Curves.size(), 2u);
  EXPECT_EQ(plot.Curves[0].AxisName[kY], "Load kWh");
  EXPECT_EQ(plot.Curves[0].MaxV[kY], 2000);  // draws the axes with its own range
  EXPECT_EQ(plot.Curves[0].PlotNo, 1);
  EXPECT_EQ(plot.Curves[1].AxisName[kY], "Sold kWh");
  EXPECT_EQ(plot.Curves[1].PlotNo, 2);
  // The legend entry keeps its curve, now number 1. Sold's range differs from Load's: it
  // takes the right-hand axis, with its title.
  ASSERT_EQ(plot.PlotText.size(), original.PlotText.size() + 1);
  EXPECT_EQ(plot.PlotText[0].theText, "Load kWh");
  EXPECT_EQ(plot.PlotText[0].LegendPlotNo, 1);
  EXPECT_TRUE(plot.Curves[1].DoYScale);
  EXPECT_EQ(plot.PlotText[1].theText, "Sold kWh");
  EXPECT_EQ(plot.PlotText[1].Orientation, OrientationType::Vert);
}

TEST(ModPlotEditDelete, OnlyCurveAsksToDisposeOfThePlot) {
  TPlotWInfo plot = plotWith(1);
  ModPlotEdit edit(plot);
  const TPlotWInfo opened = plot;
  EXPECT_EQ(edit.deleteSelected(), CurveDeletion::DisposePlot);
  EXPECT_EQ(plot, opened);
}

TEST(ParseWholeNumber, SizeTexts) {
  const struct {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"12", 12},
      {" 12 ", 12},
      {"+7", 7},
      {"-3", -3},
      {"007", 7},
      {"", {}},
      {" ", {}},
      {"-", {}},
      {"1.0", {}},
      {"1e2", {}},
      {"12a", {}},
      {"$1F", {}},
      {"2147483647", 2147483647},
      {"2147483648", {}},
      {"-2147483648", -2147483647 - 1},
      {"99999999999999999999", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseWholeNumber(c.text), c.value);
  }
}

}  // namespace
}  // namespace pvo::plot
