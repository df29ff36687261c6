// The ticks an axis is drawn with: labels widened until neighbours differ, and round steps on a
// logarithmic axis the tick generator would leave with one label.
#include "core/plot/axis_labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/plot/draw_plot.h"
#include "core/plot/fake_canvas.h"

namespace pvo::plot {
namespace {

using model::DecForm;
using model::DecStyle;

constexpr DecForm kF0{DecStyle::FixedDecimal, 0};
constexpr DecForm kF1{DecStyle::FixedDecimal, 1};
constexpr DecForm kE1{DecStyle::FloatDecimal, 1};
constexpr DecForm kHidden{DecStyle::NoShow, 0};

AxisScale axis(long double lo, long double hi, int majorTicks, DecForm form, bool log = false) {
  AxisScale a;
  a.MinV = lo;
  a.MaxV = hi;
  a.MajorTicks = static_cast<std::int16_t>(majorTicks);
  a.Form = form;
  a.Log = log;
  a.Base = 400;
  a.Span = -350;
  return a;
}

std::vector<std::string> shownLabels(const std::vector<Tick>& ticks) {
  std::vector<std::string> out;
  for (const Tick& t : ticks) {
    if (t.ShowLabel) out.push_back(t.Label);
  }
  return out;
}

// Regression: a study whose result varies little labelled every Y tick "36.9", and its X ticks
// "0.1 0.1 0.2 0.2 ...".
TEST(ReadableTicks, NeighbouringLabelsDiffer) {
  const struct {
    const char* name;
    AxisScale axis;
    std::vector<std::string> labels;
  } cases[] = {
      {"study result 36.8552..36.8584, five intervals",
       axis(36.8552L, 36.8584L, 5, kF1),
       {"36.8552", "36.8558", "36.8565", "36.8571", "36.8578", "36.8584"}},
      {"study parameter 0.1..0.5, nine intervals",
       axis(0.1L, 0.5L, 9, kF1),
       {"0.10", "0.14", "0.19", "0.23", "0.28", "0.32", "0.37", "0.41", "0.46", "0.50"}},
      {"exponential form widens its mantissa",
       axis(1000, 1200, 4, kE1),
       {"1.00E+03", "1.05E+03", "1.10E+03", "1.15E+03", "1.20E+03"}},
      // Labels that differ already stay as the format gives them.
      {"monthly energy",
       axis(0, 7000, 7, kF0),
       {"0", "1000", "2000", "3000", "4000", "5000", "6000", "7000"}},
      // The seventh step ends a rounding error below 10 and is followed by 10 itself: one tick
      // twice, not a reason to widen.
      {"seven intervals of 0..10",
       axis(0, 10, 7, kF0),
       {"0", "1", "3", "4", "6", "7", "9", "10", "10"}},
      {"hidden numbers", axis(36.8552L, 36.8584L, 5, kHidden), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Tick> plain = AxisTicks(c.axis);
    const std::vector<Tick> ticks = ReadableTicks(c.axis);
    EXPECT_EQ(shownLabels(ticks), c.labels);
    // The range and the intervals stay: the same ticks at the same places.
    ASSERT_EQ(ticks.size(), plain.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      EXPECT_EQ(ticks[i].Value, plain[i].Value);
      EXPECT_EQ(ticks[i].Position, plain[i].Position);
    }
  }
}

// Regression: a logarithmic axis within one decade (solar fraction 31 to 37) showed one label
// and no grid line.
TEST(ReadableTicks, LogAxisWithOneLabelGetsRoundSteps) {
  const struct {
    const char* name;
    AxisScale axis;
    std::vector<long double> values;
    std::vector<std::string> labels;
  } cases[] = {
      {"31 to 37",
       axis(31, 37, 0, kF0, true),
       {31, 32, 33, 34, 35, 36, 37},
       {"31", "32", "33", "34", "35", "36", "37"}},
      {"3.1 to 3.7 needs a decimal",
       axis(3.1L, 3.7L, 0, kF0, true),
       {3.1L, 3.2L, 3.3L, 3.4L, 3.5L, 3.6L, 3.7L},
       {"3.1", "3.2", "3.3", "3.4", "3.5", "3.6", "3.7"}},
      {"10 to 90: only the first tick was labelled",
       axis(10, 90, 0, kF0, true),
       {10, 20, 30, 40, 50, 60, 70, 80, 90},
       {"10", "20", "30", "40", "50", "60", "70", "80", "90"}},
      {"an end off the steps is ticked, not labelled",
       axis(31.4L, 36.9L, 0, kF0, true),
       {31.4L, 32, 33, 34, 35, 36, 36.9L},
       {"31", "32", "33", "34", "35", "36"}},
      {"a narrow range: steps of 0.5",
       axis(40, 42, 0, kF0, true),
       {40, 40.5L, 41, 41.5L, 42},
       {"40.0", "40.5", "41.0", "41.5", "42.0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Tick> ticks = ReadableTicks(c.axis);
    ASSERT_EQ(ticks.size(), c.values.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      EXPECT_NEAR(static_cast<double>(ticks[i].Value), static_cast<double>(c.values[i]), 1e-12);
      EXPECT_EQ(ticks[i].Position, MapToScreen(c.axis, ticks[i].Value));
    }
    EXPECT_TRUE(ticks.back().Last);
    EXPECT_EQ(shownLabels(ticks), c.labels);
  }
}

TEST(ReadableTicks, LogAxesWithTwoLabelsStayAsGenerated) {
  for (const AxisScale& a :
       {axis(1, 1000, 0, kF0, true), axis(3, 50, 0, kF0, true), axis(0.5L, 2, 0, kF1, true)}) {
    const std::vector<Tick> plain = AxisTicks(a);
    const std::vector<Tick> ticks = ReadableTicks(a);
    ASSERT_EQ(ticks.size(), plain.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      EXPECT_EQ(ticks[i].Value, plain[i].Value);
      EXPECT_EQ(ticks[i].ShowLabel, plain[i].ShowLabel);
      EXPECT_EQ(ticks[i].Label, plain[i].Label);
    }
  }
}

// Drawn: the labels are widened at each drawing, the stored format is left as it is, and the
// log axis gets its grid lines.
TEST(ReadableTicks, DrawingWidensWithoutStoringAndGridsTheLogAxis) {
  TPlotWInfo plot;
  plot.H0 = 100;
  plot.HMax = 600;
  plot.VMax = 50;
  plot.V0 = 400;
  plot.AxisSizeNo = {12, 12, 12, 12};
  plot.AxisFontNo = {1, 1, 1, 1};
  plot.MajorTickSize = 4;
  plot.GridLineColorNo = 9;
  PlotInfoRec c;
  c.XYData[kX] = {0.1, 0.3, 0.5};
  c.XYData[kY] = {36.8552, 36.857, 36.8584};
  c.MinV = {0.1, 31};
  c.MaxV = {0.5, 37};
  c.MajorTicks = {9, 5};
  c.LogLinear = {false, true};
  c.GridLines = {false, true};
  c.Form = {kF1, kF0};
  c.LineNo = 1;
  plot.Curves.push_back(c);
  const PlotInfoRec stored = plot.Curves[0];

  testing::FakeCanvas canvas;
  DrawContext context;
  context.ClipRgn = {0, 0, 700, 500};
  DisplayPlot(plot, canvas, context);
  EXPECT_EQ(canvas.TextsOf("0.1").size(), 0u);
  EXPECT_EQ(canvas.TextsOf("0.14").size(), 1u);
  for (const char* label : {"31", "34", "37"}) EXPECT_EQ(canvas.TextsOf(label).size(), 1u) << label;
  // Horizontal grid lines at 32..36, inside the plot.
  int grid = 0;
  for (const auto& call : canvas.Of(testing::FakeCanvas::Kind::Line)) {
    if (call.points[0].X == plot.HMax - 1 && call.points[1].X == plot.H0 + 1) ++grid;
  }
  EXPECT_EQ(grid, 5);
  EXPECT_EQ(plot.Curves[0].Form, stored.Form);
}

}  // namespace
}  // namespace pvo::plot
