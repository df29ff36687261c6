// Which axis each curve is drawn against after "Modify Plot" edits or deletes curves, and the
// titles and legend entries that name them.
#include "core/plot/curve_axes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/plot/draw_plot.h"
#include "core/plot/fake_canvas.h"
#include "core/plot/new_plot.h"
#include "core/plot/plot_edit.h"

namespace pvo::plot {
namespace {

using model::DecStyle;

// A monthly curve as the monthly plot makes it: months 1..12 (11 intervals), Y 0..7000 in
// 7 intervals, F with 0 digits, solid line, symbol and colour = its place.
PlotInfoRec monthlyCurve(const std::string& name, int place, double yMax = 7000) {
  PlotInfoRec c;
  for (int m = 1; m <= 12; ++m) {
    c.XYData[kX].push_back(m);
    c.XYData[kY].push_back(place * 300.0 + m * 100);
  }
  c.XYDataSize = 96;
  c.MinV = {1, 0};
  c.MaxV = {12, yMax};
  c.MajorTicks = {11, 7};
  c.Form = {model::DecForm{DecStyle::FixedDecimal, 0}, model::DecForm{DecStyle::FixedDecimal, 0}};
  c.AxisName = {"Month", name};
  c.PlotNo = static_cast<std::int16_t>(place);
  c.LineNo = 1;
  c.SymbolNo = static_cast<std::int16_t>(place);
  c.ColorNo = static_cast<std::int16_t>(place);
  return c;
}

// The monthly plot of the given quantities, with its titles and legend as the window makes
// them (legend entries measured at 8 px a character).
TPlotWInfo monthlyPlot(const std::vector<std::string>& names) {
  std::vector<PlotInfoRec> curves;
  for (std::size_t i = 0; i < names.size(); ++i)
    curves.push_back(monthlyCurve(names[i], static_cast<int>(i + 1)));
  std::vector<TPlotWInfo> plots;
  MakeNewPlot(plots, kMonthlyPlot, std::move(curves),
              [](const std::string& t) { return static_cast<int>(t.size()) * 8; });
  return plots.front();
}

std::vector<std::string> textsOf(const TPlotWInfo& plot, OrientationType orientation,
                                 int legendPlotNo = 0) {
  std::vector<std::string> out;
  for (const PlotTextRec& t : plot.PlotText) {
    if (t.Orientation == orientation && t.LegendPlotNo == legendPlotNo) out.push_back(t.theText);
  }
  return out;
}

// The legend entries as (text, curve number) in list order.
std::vector<std::pair<std::string, int>> legendOf(const TPlotWInfo& plot) {
  std::vector<std::pair<std::string, int>> out;
  for (const PlotTextRec& t : plot.PlotText) {
    if (t.LegendPlotNo > 0) out.emplace_back(t.theText, t.LegendPlotNo);
  }
  return out;
}

const std::string kSolar = "Solar [kW-hrs]";
const std::string kSell = "Sell [kW-hrs]";
const std::string kBuy = "Buy [kW-hrs]";

// Regression: the second curve of a monthly plot given its own Y range was drawn against the
// first curve's axis (0..7000, titled "Solar"); no axis showed its scale.
TEST(CurveAxes, SecondCurveGivenItsOwnRangeGetsTheRightAxisWithItsTitle) {
  TPlotWInfo plot = monthlyPlot({kSolar, kSell});
  ModPlotEdit edit(plot);
  ASSERT_EQ(edit.plotNo(), 2);
  edit.fields().Axis[kY].Maximum = "1000";
  edit.fields().Axis[kY].Interval = "200";
  ASSERT_EQ(edit.accept(), std::nullopt);

  EXPECT_TRUE(plot.Curves[1].DoYScale);
  EXPECT_EQ(plot.Curves[1].MaxV[kY], 1000);
  EXPECT_EQ(plot.Curves[1].MajorTicks[kY], 5);
  EXPECT_EQ(plot.Curves[0].MaxV[kY], 7000);  // the left axis keeps its scale
  EXPECT_EQ(textsOf(plot, OrientationType::Vert), (std::vector<std::string>{kSolar, kSell}));
  const PlotTextRec& right = plot.PlotText.back();
  EXPECT_EQ(right.theText, kSell);
  EXPECT_EQ(right.theRect, (Rect{660, 225, 999, 999}));  // where a new plot puts it

  // Drawn: the right axis reads 0..1000, beside the plot.
  testing::FakeCanvas canvas;
  DrawContext context;
  context.ClipRgn = {0, 0, 700, 500};
  DisplayPlot(plot, canvas, context);
  for (const char* label : {"0", "200", "1000"}) {
    SCOPED_TRACE(label);
    const auto drawn = canvas.TextsOf(label);
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                            [&](const auto& c) { return c.points[0].X >= plot.HMax; }));
  }
  EXPECT_FALSE(canvas.TextsOf("7000").empty());  // and the left one still 0..7000
}

// Editing the left axis carries every curve drawn on it along; a curve on the right axis
// keeps its own scale, and curves beyond the second always end on a shown scale.
TEST(CurveAxes, CurvesOnTheEditedAxisFollowIt) {
  const struct {
    const char* name;
    bool secondOwnAxis;  // curve 2 starts on the right axis (0..1000)
    int select;          // curve selected in the dialog
    std::array<double, 3> yMax;
    bool rightAxis;
  } cases[] = {
      {"left axis edited, all on it", false, 1, {9000, 9000, 9000}, false},
      {"left axis edited through curve 3", false, 3, {9000, 9000, 9000}, false},
      {"left axis edited, curve 2 on the right", true, 1, {9000, 1000, 9000}, true},
      {"right axis edited", true, 2, {7000, 9000, 7000}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPlotWInfo plot = monthlyPlot({kSolar, kSell, kBuy});
    if (c.secondOwnAxis) {
      plot.Curves[1].DoYScale = true;
      plot.Curves[1].MaxV[kY] = 1000;
    }
    ModPlotEdit edit(plot);
    edit.selectCurve(c.select);
    edit.fields().Axis[kY].Maximum = "9000";
    ASSERT_EQ(edit.accept(), std::nullopt);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(plot.Curves[i].MaxV[kY], c.yMax[i]) << i;
    EXPECT_EQ(plot.Curves[1].DoYScale, c.rightAxis);
  }
}

TEST(CurveAxes, ACurveOffEveryShownScaleTakesTheLeftOne) {
  TPlotWInfo plot = monthlyPlot({kSolar, kSell, kBuy});
  plot.Curves[2].MaxV[kY] = 3000;  // as an earlier version could leave it
  EXPECT_TRUE(KeepCurvesOnShownAxes(plot));
  EXPECT_EQ(plot.Curves[2].MaxV[kY], 7000);
  EXPECT_FALSE(plot.Curves[1].DoYScale);
  EXPECT_FALSE(KeepCurvesOnShownAxes(plot));  // nothing left to change
}

// Regression: deleting curve 1 left the axis title "Solar" over Sell's data and the legend
// entry "Solar" beside Sell's symbol.
TEST(CurveAxes, DeletingACurveLeavesTitlesAndLegendNamingTheCurvesThatRemain) {
  struct Case {
    const char* name;
    std::vector<std::string> curves;
    bool secondOwnAxis;
    int deleted;
    std::vector<std::string> vertical;  // left title, then right title
    std::vector<std::pair<std::string, int>> legend;
  } cases[] = {
      {"first of two", {kSolar, kSell}, false, 1, {kSell}, {{kSell, 1}}},
      {"second of two", {kSolar, kSell}, false, 2, {kSolar}, {{kSolar, 1}}},
      {"first of two, the second on the right", {kSolar, kSell}, true, 1, {kSell}, {{kSell, 1}}},
      {"right axis curve of two", {kSolar, kSell}, true, 2, {kSolar}, {{kSolar, 1}}},
      {"middle of three", {kSolar, kSell, kBuy}, false, 2, {kSolar}, {{kSolar, 1}, {kBuy, 2}}},
      // Buy, drawn on Solar's scale, differs from Sell's: it takes the right axis.
      {"first of three, the second on the right",
       {kSolar, kSell, kBuy},
       true,
       1,
       {kSell, kBuy},
       {{kSell, 1}, {kBuy, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPlotWInfo plot = monthlyPlot(c.curves);
    if (c.secondOwnAxis) {
      plot.Curves[1].DoYScale = true;
      plot.Curves[1].MaxV[kY] = 1000;
      // As a new plot makes it: the right title after the left one.
      PlotTextRec right = plot.PlotText[1];
      right.theText = c.curves[1];
      right.theRect = {plot.HMax + 60, 225, 999, 999};
      plot.PlotText.insert(plot.PlotText.begin() + 2, right);
    }
    ModPlotEdit edit(plot);
    edit.selectCurve(c.deleted);
    ASSERT_EQ(edit.deleteSelected(), CurveDeletion::Removed);
    EXPECT_EQ(textsOf(plot, OrientationType::Vert), c.vertical);
    EXPECT_EQ(legendOf(plot), c.legend);
    EXPECT_EQ(textsOf(plot, OrientationType::Horiz), std::vector<std::string>{"Month"});
    if (c.vertical.size() > 1) {
      EXPECT_TRUE(plot.Curves[1].DoYScale);
    }
  }
}

TEST(CurveAxes, ATitleTheUserRenamedIsLeftAlone) {
  TPlotWInfo plot = monthlyPlot({kSolar, kSell});
  plot.PlotText[1].theText = "Energy";
  ModPlotEdit edit(plot);
  edit.selectCurve(1);
  ASSERT_EQ(edit.deleteSelected(), CurveDeletion::Removed);
  EXPECT_EQ(textsOf(plot, OrientationType::Vert), std::vector<std::string>{"Energy"});
}

// Regression: Cancel after a refused OK kept the axis font sizes (and limits) it had stored.
TEST(ModPlotEditCancel, UndoesWhatARefusedOkStored) {
  TPlotWInfo plot = monthlyPlot({kSolar, kSell});
  ModPlotEdit edit(plot);
  const TPlotWInfo opened = plot;
  edit.fields().Axis[kX].Size = "20";
  edit.fields().Axis[kY].Size = "8";
  edit.fields().Axis[kX].Maximum = "24";
  edit.fields().Axis[kY].Maximum = "-5";
  ASSERT_EQ(edit.accept(), (FieldRefusal{EditField::MaxY, RefusalReason::NotAboveMinimum}));
  ASSERT_EQ(plot.AxisSizeNo[1], 20);
  ASSERT_EQ(plot.Curves[0].MaxV[kX], 24);
  EXPECT_TRUE(edit.changed());
  edit.cancel();
  EXPECT_EQ(plot, opened);
  EXPECT_FALSE(edit.changed());
}

// Regression: OK with nothing changed marked the file modified, and read the limits back
// from their rounded texts: a range 36.8552..36.8584 shown with one decimal was refused
// ("36.9" is not above "36.9"), a tick count shown as a rounded interval came back another.
TEST(ModPlotEditAccept, OkWithNothingChangedChangesNothing) {
  TPlotWInfo plot = monthlyPlot({kSolar});
  PlotInfoRec& c = plot.Curves[0];
  c.MinV = {0.1, 36.8552};
  c.MaxV = {0.5, 36.8584};
  c.MajorTicks = {9, 5};
  c.Form = {model::DecForm{DecStyle::FixedDecimal, 1}, model::DecForm{DecStyle::FixedDecimal, 1}};
  const TPlotWInfo original = plot;
  ModPlotEdit edit(plot);
  // Shown as stored (each read "36.9" once, so that the two limits looked alike).
  ASSERT_EQ(edit.fields().Axis[kY].Minimum, "36.8552");
  ASSERT_EQ(edit.fields().Axis[kY].Maximum, "36.8584");
  EXPECT_EQ(edit.accept(), std::nullopt);
  EXPECT_FALSE(edit.changed());
  EXPECT_EQ(plot, original);

  // A real change is one.
  ModPlotEdit again(plot);
  again.fields().ColorIndex = 5;
  EXPECT_EQ(again.accept(), std::nullopt);
  EXPECT_TRUE(again.changed());
}

TEST(RefusalMessage, SaysWhatTheFieldAccepts) {
  const struct {
    FieldRefusal refusal;
    const char* message;
  } cases[] = {
      {{EditField::MinX, RefusalReason::NotANumber}, "The X-axis minimum must be a number."},
      {{EditField::MaxY, RefusalReason::NotAboveMinimum},
       "The Y-axis maximum must be greater than the minimum."},
      {{EditField::MinY, RefusalReason::NotPositiveOnLog},
       "The Y-axis minimum must be greater than 0 on a logarithmic axis."},
      {{EditField::SizeX, RefusalReason::NotAnInteger},
       "The X-axis scale font size must be a whole number from 1 to 999."},
      {{EditField::TextSize, RefusalReason::SizeOutOfRange},
       "The size must be a whole number from 6 to 99."},
  };
  for (const auto& c : cases) EXPECT_EQ(RefusalMessage(c.refusal), c.message);
}

TEST(NewPlotTitle, NeverRepeatsATitleInUse) {
  const struct {
    std::vector<std::string> titles;
    const char* next;
  } cases[] = {
      {{}, "Plot 1"},
      {{"Plot 1", "Plot 2"}, "Plot 3"},
      {{"Plot 1", "Plot 3", "Plot 4"}, "Plot 5"},  // plot 2 deleted: "Plot 4" is taken
      {{"Plot 2", "Plot 3", "Plot 4"}, "Plot 5"},
      {{"Mine", "Plot 3"}, "Plot 4"},
      {{"Mine", "Other"}, "Plot 3"},
  };
  for (const auto& c : cases) {
    std::vector<TPlotWInfo> plots;
    for (const std::string& t : c.titles) plots.emplace_back().Title = t;
    EXPECT_EQ(NewPlotTitle(plots), c.next);
  }
}

TEST(PlotTitleRefusal, RefusesATitleAnotherPlotHas) {
  std::vector<TPlotWInfo> plots(3);
  plots[0].Title = "Plot 1";
  plots[1].Title = "Summer \xE9t\xE9";  // Windows-1252
  plots[2].Title = "Plot 3";
  const struct {
    std::size_t index;
    const char* title;
    const char* message;
  } cases[] = {
      {2, "Plot 3", ""},  // its own title
      {2, "Plot 4", ""},
      {2, "plot 1", ""},  // letter case tells titles apart
      {2, "Plot 1",
       "The title \"Plot 1\" is already that of plot 1: two plots of one title "
       "cannot be told apart. Choose another title."},
      {0, "  Summer \xE9t\xE9 ",
       "The title \"Summer \u00E9t\u00E9\" is already that of plot 2: "
       "two plots of one title cannot be told apart. Choose another "
       "title."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(PlotTitleRefusal(plots, c.index, c.title), c.message);
  }
}

}  // namespace
}  // namespace pvo::plot
