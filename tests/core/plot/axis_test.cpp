/*
 * Tests how an axis maps values to device coordinates and back, and which ticks, labels and
 * positions it gets on linear and logarithmic scales. The helpers `xAxis` and `logAxis` build an
 * `AxisScale` by hand; each test then overrides `Base` and `Span` to make Y, reversed or narrow
 * axes. `expectTicks` compares `AxisTicks` output row by row: value, label flag, label text, the
 * `Last` flag, and a `Position` that must equal `MapToScreen` of the tick's own value. Later tests
 * cover `DecadeCount`, how `axisOf` picks a curve's X or Y settings and the plot edges, and the
 * integer spacing of minor ticks.
 */
#include "core/plot/axis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace pvo::plot {
namespace {

using model::DecForm;
using model::DecStyle;

// Fixed-decimal label formats with 0, 1 and 2 digits, so that, for example, 5 is labelled "5.0"
// under kF1.
constexpr DecForm kF0{DecStyle::FixedDecimal, 0};
constexpr DecForm kF1{DecStyle::FixedDecimal, 1};
constexpr DecForm kF2{DecStyle::FixedDecimal, 2};

// The X axis of a new plot spans device x 100..600, the Y axis device y 400 (bottom) .. 50.
AxisScale xAxis(long double lo, long double hi, int majorTicks = 5, DecForm form = kF1) {
  // Base is the device coordinate of MinV, and Span is the signed device distance from MinV to
  // MaxV; a negative Span makes an axis run upwards or right to left.
  AxisScale a;
  a.MinV = lo;
  a.MaxV = hi;
  // The tick count is narrowed to 16 bits; every count these tests pass (up to 10000, and -2)
  // fits.
  a.MajorTicks = static_cast<std::int16_t>(majorTicks);
  a.Form = form;
  a.Base = 100;
  a.Span = 500;
  return a;
}
AxisScale logAxis(long double lo, long double hi, DecForm form = kF0) {
  // Log axes are built with no interval count; the log tests below expect ticks by decade and
  // mantissa whatever this count is.
  AxisScale a = xAxis(lo, hi, 0, form);
  a.Log = true;
  return a;
}

// plotLog10 divides by 2.3025851, slightly more than ln 10, so an exact power of ten gives a log
// just under its whole number and truncates one lower.
TEST(PlotLog10, UsesTheProgramsLn10SoPowersOfTenComeOutJustBelow) {
  // ln 10 = 2.302585093 < 2.3025851: log10 10 = 0.9999999970 (hand: 2.302585093 / 2.3025851).
  EXPECT_LT(plotLog10(10), 1.0L);
  EXPECT_NEAR(static_cast<double>(plotLog10(10)), 0.999999997, 1e-9);
  // For 1000: 3 * 2.302585093 / 2.3025851 = 2.999999991.
  EXPECT_NEAR(static_cast<double>(plotLog10(1000)), 2.999999991, 1e-9);
  EXPECT_EQ(std::trunc(plotLog10(10)), 0.0L);
}

// Only exact halves go to the even neighbour, on both signs; other values round to the nearest
// integer, so 2.4999 gives 2 and -7.6 gives -8.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  const struct {
    long double x, expected;
  } cases[] = {{0.5L, 0},   {1.5L, 2},    {2.5L, 2},    {-0.5L, 0},  {-1.5L, -2},
               {-2.5L, -2}, {2.4999L, 2}, {2.5001L, 3}, {-7.6L, -8}, {3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.x));
    EXPECT_EQ(roundHalfEven(c.x), c.expected);
  }
}

// Worked cases: reversed x gives 600 + round(-500 * 0.25) = 475; log300 maps 10 to 100 + 300 * 1/3
// = 200 and 2 to 100 + 300 * 0.30103 / 3 = 130; logY maps 100 to 400 - 300 * 2/3 = 200.
TEST(MapToScreen, LinearLogAndInvertedAxes) {
  AxisScale yAxis = xAxis(0, 100);
  yAxis.Base = 400;
  yAxis.Span = -350;
  AxisScale reversedX = xAxis(0, 10);  // plot rectangle with its right edge left of the left one
  reversedX.Base = 600;
  reversedX.Span = -500;
  AxisScale halves = xAxis(0, 10);  // device span 5: 0.5, 1.5, 2.5 pixel offsets
  halves.Base = 0;
  halves.Span = 5;
  // Three decades over 300 device units upward, so each decade is 100 units.
  AxisScale logY = logAxis(1, 1000);
  logY.Base = 400;
  logY.Span = -300;
  AxisScale log300 = logAxis(1, 1000);
  log300.Span = 300;

  const struct {
    const char* name;
    AxisScale axis;
    long double value;
    // Results are clamped to ±32600: 1e6 on 0..10 would be 50,000,100. A zero or negative value on
    // a log axis lands at the clamp on the minimum's side, which is +32600 when Span is negative.
    std::int32_t expected;  // hand: Base + round(Span * (v - Min) / (Max - Min))
  } cases[] = {
      {"x min", xAxis(0, 10), 0, 100},
      {"x max", xAxis(0, 10), 10, 600},
      {"x quarter", xAxis(0, 10), 2.5L, 225},
      {"x crossing zero", xAxis(-5, 5), 0, 350},
      {"x crossing zero, negative", xAxis(-5, 5), -4, 150},
      {"x beyond max", xAxis(0, 10), 12, 700},
      {"y min at the bottom", yAxis, 0, 400},
      {"y max at the top", yAxis, 100, 50},
      {"y 10 %", yAxis, 10, 365},
      {"reversed x", reversedX, 2.5L, 475},
      {"offset 0.5 rounds to 0", halves, 1, 0},
      {"offset 1.5 rounds to 2", halves, 3, 2},
      {"offset 2.5 rounds to 2", halves, 5, 2},
      {"log decade", log300, 10, 200},
      {"log 2: 100 * 0.30103", log300, 2, 130},
      {"log y decade", logY, 100, 200},
      {"clamped high", xAxis(0, 10), 1e6L, 32600},
      {"clamped low", xAxis(0, 10), -1e6L, -32600},
      {"tiny range", xAxis(1e-12L, 2e-12L), 1.5e-12L, 350},
      {"huge range", xAxis(0, 1e30L), 4e29L, 300},
      {"zero on a log axis lies below the minimum", log300, 0, -32600},
      {"negative on a log y axis", logY, -3, 32600},
      {"empty range maps to the base", xAxis(5, 5), 5, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MapToScreen(c.axis, c.value), c.expected);
  }
}

// The inverse of the mapping: 225 on 0..10 over 100..600 is (225 - 100) / 500 * 10 = 2.5. On the Y
// axis, 225 is halfway down 400..50, which is 0. On the log axis, 100 + 500/3 is one third of
// three decades, which is 10. With a Span of 0 the result is MinV.
TEST(MapFromScreen, InvertsTheMapping) {
  EXPECT_NEAR(static_cast<double>(MapFromScreen(xAxis(0, 10), 225)), 2.5, 1e-15);
  AxisScale yAxis = xAxis(-50, 50);
  yAxis.Base = 400;
  yAxis.Span = -350;
  EXPECT_NEAR(static_cast<double>(MapFromScreen(yAxis, 225)), 0.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(MapFromScreen(logAxis(1, 1000), 100 + 500 / 3.0L)), 10.0, 1e-12);
  AxisScale flat = xAxis(3, 7);
  flat.Span = 0;
  EXPECT_EQ(MapFromScreen(flat, 250), 3.0L);
}

// A null text leaves the label text unchecked, while its ShowLabel flag is still compared.
struct TickRow {
  long double value;
  bool label;
  const char* text;
};

void expectTicks(const AxisScale& axis, const std::vector<TickRow>& expected) {
  const std::vector<Tick> ticks = AxisTicks(axis);
  ASSERT_EQ(ticks.size(), expected.size());
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    SCOPED_TRACE("tick " + std::to_string(i + 1));
    // The tolerance is relative to the expected value, so a tick expected at 0 must be exactly 0.
    const long double tolerance = 1e-15L * std::fabs(expected[i].value);
    EXPECT_NEAR(static_cast<double>(ticks[i].Value), static_cast<double>(expected[i].value),
                static_cast<double>(tolerance));
    EXPECT_EQ(ticks[i].ShowLabel, expected[i].label);
    if (expected[i].text != nullptr) {
      EXPECT_EQ(ticks[i].Label, expected[i].text);
    }
    // Only the final tick may carry Last.
    EXPECT_EQ(ticks[i].Last, i + 1 == ticks.size());
    EXPECT_EQ(ticks[i].Position, MapToScreen(axis, ticks[i].Value));
  }
}

// Four intervals over 0..10 step by 2.5, which is 125 device units.
TEST(LinearTicks, FourIntervalsLandOnTheMaximum) {
  expectTicks(xAxis(0, 10, 4), {{0, true, "0.0"},
                                {2.5L, true, "2.5"},
                                {5, true, "5.0"},
                                {7.5L, true, "7.5"},
                                {10, true, "10.0"}});
  const std::vector<Tick> ticks = AxisTicks(xAxis(0, 10, 4));
  const std::vector<std::int32_t> positions{100, 225, 350, 475, 600};
  for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i].Position, positions[i]);
}

// A step of 10/3 is shown with two digits, rounded to "3.33" and "6.67".
TEST(LinearTicks, ThirdsAreLabelledRounded) {
  expectTicks(xAxis(0, 10, 3, kF2), {{0, true, "0.00"},
                                     {10.0L / 3, true, "3.33"},
                                     {20.0L / 3, true, "6.67"},
                                     {10, true, "10.00"}});
}

TEST(LinearTicks, SevenIntervalsAccumulateJustBelowTheMaximum) {
  // Seven additions of 10/7 in extended precision end just below 10: that value is a tick of
  // its own (labelled "10.0"), and the last tick at 10 follows.
  const std::vector<Tick> ticks = AxisTicks(xAxis(0, 10, 7));
  // Seven intervals plus the extra tick just below 10 make nine ticks.
  ASSERT_EQ(ticks.size(), 9U);
  EXPECT_LT(ticks[7].Value, 10.0L);
  EXPECT_FALSE(ticks[7].Last);
  EXPECT_EQ(ticks[7].Label, "10.0");
  EXPECT_EQ(ticks[8].Value, 10.0L);
  EXPECT_TRUE(ticks[8].Last);
}

TEST(LinearTicks, RangesAndIntervalCounts) {
  // Crossing zero: -1 + 0.5 steps are exact, the zero tick is a true zero ("0.0", not "-0.0").
  expectTicks(xAxis(-1, 1, 4), {{-1, true, "-1.0"},
                                {-0.5L, true, "-0.5"},
                                {0, true, "0.0"},
                                {0.5L, true, "0.5"},
                                {1, true, "1.0"}});
  // The sign of the interval count is ignored.
  expectTicks(xAxis(0, 10, -2), {{0, true, "0.0"}, {5, true, "5.0"}, {10, true, "10.0"}});
  // No intervals: the two ends only.
  expectTicks(xAxis(0, 10, 0), {{0, true, "0.0"}, {10, true, "10.0"}});
  // One interval.
  expectTicks(xAxis(2, 3, 1), {{2, true, "2.0"}, {3, true, "3.0"}});
  // Tiny and huge ranges in exponential notation.
  expectTicks(xAxis(1e-12L, 2e-12L, 2, {DecStyle::FloatDecimal, 1}),
              {{1e-12L, true, "1.0E-12"}, {1.5e-12L, true, "1.5E-12"}, {2e-12L, true, "2.0E-12"}});
  // The label of the zero tick is not pinned in exponential form.
  expectTicks(xAxis(0, 1e30L, 2, {DecStyle::FloatDecimal, 2}),
              {{0, true, nullptr}, {5e29L, true, "5.00E+29"}, {1e30L, true, "1.00E+30"}});
  // Hidden numbers: ticks without labels.
  expectTicks(xAxis(0, 1, 2, {DecStyle::NoShow, 0}),
              {{0, false, nullptr}, {0.5L, false, nullptr}, {1, false, nullptr}});
  // An empty or reversed range is a single tick at the maximum.
  expectTicks(xAxis(5, 5, 4), {{5, true, "5.0"}});
  // A reversed range 6..2 also yields a single tick, at MaxV 2.
  expectTicks(xAxis(6, 2, 4), {{2, true, "2.0"}});
}

TEST(LinearTicks, StepBelowTheResolutionOfTheValuesEndsTheAxis) {
  // Regression: with 1e20 .. 1e20 + 16384 in 10000 intervals, each step (1.6384) is below half
  // the spacing of extended values near 1e20 (8), so adding it never moved the tick and the
  // axis never ended. The axis now ends at its maximum.
  const long double lo = 1e20L;
  const long double hi = std::nextafter(1e20, 1e21);  // 1e20 + 16384
  const std::vector<Tick> ticks = AxisTicks(xAxis(lo, hi, 10000));
  ASSERT_EQ(ticks.size(), 2U);
  EXPECT_EQ(ticks[0].Value, lo);
  EXPECT_EQ(ticks[1].Value, hi);
  EXPECT_TRUE(ticks[1].Last);
}

TEST(LinearTicks, YAxisPositionsRunUpwards) {
  AxisScale y = xAxis(0, 100, 4, kF0);
  y.Base = 400;
  y.Span = -350;
  const std::vector<Tick> ticks = AxisTicks(y);
  // Y ticks at 400 - 87.5 i, and halves go to the even neighbour: 312.5 gives 312 and 137.5 gives
  // 138.
  const std::vector<std::int32_t> positions{400, 312, 225, 138, 50};  // 87.5 -> 88, 262.5 -> 262
  ASSERT_EQ(ticks.size(), positions.size());
  for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i].Position, positions[i]);
}

// Builds nine mantissa ticks per decade (decade × 1..9), labelled only at mantissa 1, and the
// first decade only when labelFirst is set. The closing decade value is not added here; callers
// push it themselves.
std::vector<TickRow> decadeRun(long double from, int decades, bool labelFirst) {
  std::vector<TickRow> rows;
  long double decade = from;
  for (int d = 0; d < decades; ++d, decade *= 10) {
    for (int f = 1; f <= 9; ++f)
      rows.push_back({decade * f, f == 1 && (d > 0 || labelFirst), nullptr});
  }
  return rows;
}

// 27 mantissa ticks plus the closing tick at 1000 give 28 ticks, labelled at indices 0, 9, 18 and
// 27.
TEST(LogTicks, ThreeDecadesTickEveryMantissaAndLabelTheDecades) {
  std::vector<TickRow> rows = decadeRun(1, 3, true);
  rows.push_back({1000, true, "1000"});
  expectTicks(logAxis(1, 1000), rows);
  const std::vector<Tick> ticks = AxisTicks(logAxis(1, 1000));
  EXPECT_EQ(ticks[0].Label, "1");
  EXPECT_EQ(ticks[9].Label, "10");
  EXPECT_EQ(ticks[18].Label, "100");
}

TEST(LogTicks, MoreThanThreeDecadesTickTheDecadesOnly) {
  expectTicks(logAxis(1, 100000), {{1, true, "1"},
                                   {10, true, "10"},
                                   {100, true, "100"},
                                   {1000, true, "1000"},
                                   {10000, true, "10000"},
                                   {100000, true, "100000"}});
  // 1 .. 5000 is 3.7, rounded 4 decades; the maximum ends a decade step and is labelled.
  expectTicks(logAxis(1, 5000), {{1, true, "1"},
                                 {10, true, "10"},
                                 {100, true, "100"},
                                 {1000, true, "1000"},
                                 {5000, true, "5000"}});
}

// log10(50 / 3) = 1.22 rounds to one decade, so every mantissa is ticked. The minimum 3 and the
// decade 10 show labels; the closing tick 50 keeps the text "50" but does not show it.
TEST(LogTicks, AxisStartingAndEndingInsideADecade) {
  expectTicks(logAxis(3, 50), {{3, true, "3"},
                               {4, false, nullptr},
                               {5, false, nullptr},
                               {6, false, nullptr},
                               {7, false, nullptr},
                               {8, false, nullptr},
                               {9, false, nullptr},
                               {10, true, "10"},
                               {20, false, nullptr},
                               {30, false, nullptr},
                               {40, false, nullptr},
                               {50, false, "50"}});
}

// Two decades from 0.01, with labels in kF2 form: "0.01", "0.10", "1.00".
TEST(LogTicks, BelowOne) {
  std::vector<TickRow> rows = decadeRun(0.01L, 2, true);
  rows.push_back({1, true, "1.00"});
  expectTicks(logAxis(0.01L, 1, kF2), rows);
  EXPECT_EQ(AxisTicks(logAxis(0.01L, 1, kF2))[0].Label, "0.01");
  EXPECT_EQ(AxisTicks(logAxis(0.01L, 1, kF2))[9].Label, "0.10");
}

TEST(LogTicks, MantissaJustBelowTenStepsAWholeDecade) {
  // 9.995 * 1.001 exceeds 10, so no mantissa step is taken: the tick moves up a decade.
  expectTicks(logAxis(9.995L, 1000), {{9.995L, true, nullptr},
                                      {99.95L, false, nullptr},
                                      {999.5L, false, nullptr},
                                      {1000, false, nullptr}});
  // Regression: 10^c * (p / 10^c) comes back one bit above p = 9.991e-30, which is not
  // "equal to p", so the tick only crept up by that bit and was drawn twice.
  expectTicks(logAxis(9.991e-30L, 1e-27L, {DecStyle::FloatDecimal, 2}),
              {{9.991e-30L, true, nullptr},
               {9.991e-29L, false, nullptr},
               {9.991e-28L, false, nullptr},
               {1e-27L, false, nullptr}});
}

// The decade count is log10(max / min) rounded: 5000 gives 3.7, which is 4; 50 / 3 gives 1.22,
// which is 1. A reversed range gives a negative count.
TEST(LogTicks, DecadeCountRoundsTheLogRange) {
  EXPECT_EQ(DecadeCount(logAxis(1, 1000)), 3.0L);
  EXPECT_EQ(DecadeCount(logAxis(1, 5000)), 4.0L);
  EXPECT_EQ(DecadeCount(logAxis(3, 50)), 1.0L);
  EXPECT_EQ(DecadeCount(logAxis(1000, 1)), -3.0L);
}

// Index kX takes element 0 of each curve pair, with Base H0 and Span HMax - H0. Index kY takes
// element 1, with Base V0 and Span VMax - V0 = 50 - 400 = -350.
TEST(AxisOf, TakesTheCurvesAxisAndThePlotEdges) {
  PlotInfoRec curve;
  curve.MinV = {1, -2};
  curve.MaxV = {12, 8};
  curve.LogLinear = {false, true};
  curve.MajorTicks = {11, 5};
  curve.Form = {kF0, kF2};
  TPlotWInfo plot;
  plot.H0 = 100;
  plot.HMax = 600;
  plot.V0 = 400;
  plot.VMax = 50;
  const AxisScale x = axisOf(curve, plot, kX);
  EXPECT_EQ(x.MinV, 1.0L);
  EXPECT_EQ(x.MaxV, 12.0L);
  EXPECT_FALSE(x.Log);
  EXPECT_EQ(x.MajorTicks, 11);
  EXPECT_EQ(x.Form, kF0);
  EXPECT_EQ(x.Base, 100);
  EXPECT_EQ(x.Span, 500);
  const AxisScale y = axisOf(curve, plot, kY);
  EXPECT_EQ(y.MinV, -2.0L);
  EXPECT_TRUE(y.Log);
  EXPECT_EQ(y.Form, kF2);
  EXPECT_EQ(y.Base, 400);
  EXPECT_EQ(y.Span, -350);
}

}  // namespace
}  // namespace pvo::plot

namespace pvo::plot {
namespace {

TEST(MinorTickPositions, IntegerDivisionBetweenMajorTicks) {
  // 100 .. 225 with 3 minor ticks: 100 + 125 i / 4 = 131 (31.25), 162 (62.5), 193 (93.75).
  EXPECT_EQ(MinorTickPositions(100, 225, 3, false), (std::vector<std::int32_t>{131, 162, 193}));
  // Upwards on a Y axis the quotient truncates toward zero: (i * -87) / 4 = -21, -43, -65
  // (-21.75, -43.5, -65.25).
  EXPECT_EQ(MinorTickPositions(400, 313, 3, false), (std::vector<std::int32_t>{379, 357, 335}));
  // A zero or negative minor count gives no positions, and so does the last argument set to true.
  EXPECT_TRUE(MinorTickPositions(100, 225, 0, false).empty());
  EXPECT_TRUE(MinorTickPositions(100, 225, -2, false).empty());
  EXPECT_TRUE(MinorTickPositions(100, 225, 3, true).empty());
  // The largest count over the widest span stays exact.
  const std::vector<std::int32_t> many = MinorTickPositions(-32600, 32600, 32767, false);
  ASSERT_EQ(many.size(), 32767U);
  EXPECT_EQ(many.back(), -32600 + static_cast<std::int32_t>(32767LL * 65200 / 32768));
}

}  // namespace
}  // namespace pvo::plot
