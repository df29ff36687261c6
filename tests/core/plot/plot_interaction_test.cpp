// The plot window's mouse and tab rules without a window: hit test, moving and resizing the
// plot, dragging a text, the double-click rule and disposing of plots.

#include "core/plot/plot_interaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pvo::plot {
namespace {

/// A plot as it stands after its first drawing: the plot rectangle (100, 50)..(600, 400), a
/// 500 x 350 plot, with the grip square on its bottom-right corner and three texts with their
/// drawn boxes: the X title below the plot, the vertical Y title left of it and one legend
/// entry 100 px right of the left edge.
TPlotWInfo drawnPlot(const std::string& title = "Plot 1") {
  TPlotWInfo p;
  p.Title = title;
  p.H0 = 100;
  p.HMax = 600;
  p.VMax = 50;
  p.V0 = 400;
  p.PlotClipRect = {100, 50, 600, 400};
  p.ReSizeRect = {590, 390, 610, 410};
  p.AxisSizeNo = {12, 12, 12, 12};
  p.SelectedTextNo = -1;
  PlotTextRec x;
  x.theText = "Month";
  x.theRect = {320, 428, 380, 448};
  x.HF = true;
  PlotTextRec y;
  y.theText = "Solar fraction";
  y.theRect = {41, 170, 61, 280};
  y.Orientation = OrientationType::Vert;
  y.HF = true;
  PlotTextRec legend;
  legend.theText = "Energy";
  legend.theRect = {200, 30, 260, 46};
  legend.LegendPlotNo = 1;
  legend.HF = true;
  p.PlotText = {x, y, legend};
  return p;
}

Rect shifted(Rect r, int dx, int dy) {
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

TEST(InTextRect, LeftAndTopEdgesInsideRightAndBottomOutside) {
  const TPlotWInfo p = drawnPlot();
  struct Case {
    Point pt;
    int expected;
  };
  const Case cases[] = {
      {{200, 30}, 2},  {{259, 45}, 2}, {{260, 45}, -1}, {{259, 46}, -1},  {{199, 30}, -1},
      {{200, 29}, -1}, {{41, 170}, 1}, {{350, 440}, 0}, {{350, 200}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pt.X << "," << c.pt.Y);
    EXPECT_EQ(InTextRect(p, c.pt), c.expected);
  }
  TPlotWInfo noTexts = drawnPlot();
  noTexts.PlotText.clear();
  EXPECT_EQ(InTextRect(noTexts, {200, 30}), -1);
}

TEST(InTextRect, FirstOfOverlappingTextsWins) {
  TPlotWInfo p = drawnPlot();
  p.PlotText[1].theRect = {190, 20, 300, 60};  // the Y title now covers the legend entry
  EXPECT_EQ(InTextRect(p, {210, 35}), 1);
}

class PlotMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    plots = {drawnPlot("Plot 1"), drawnPlot("Plot 2"), drawnPlot("Plot 3")};
    model.SelectTab(0);
  }
  void drag(Point from, Point to) {
    model.MouseDown(MouseButton::Left, from, cursor);
    model.MouseMove({(from.X + to.X) / 2, (from.Y + to.Y) / 2});
    model.MouseMove(to);
    model.MouseUp(to);
  }
  TPlotWInfo& plot() { return *model.MPtr(); }

  std::vector<TPlotWInfo> plots;
  PlotWindowModel model{plots};
  PlotCursor cursor = PlotCursor::Unchanged;
};

TEST_F(PlotMouse, DraggingThePlotMovesItAndEveryText) {
  const TPlotWInfo before = plot();
  drag({300, 200}, {330, 180});
  EXPECT_EQ(plot().PlotClipRect, (Rect{130, 30, 630, 380}));
  EXPECT_EQ(plot().H0, 130);
  EXPECT_EQ(plot().VMax, 30);
  EXPECT_EQ(plot().HMax, 630);
  EXPECT_EQ(plot().V0, 380);
  ASSERT_EQ(plot().PlotText.size(), before.PlotText.size());
  for (std::size_t i = 0; i < before.PlotText.size(); ++i)
    EXPECT_EQ(plot().PlotText[i].theRect, shifted(before.PlotText[i].theRect, 30, -20)) << i;
  EXPECT_FALSE(model.Moveit);
  EXPECT_FALSE(model.RubberBand().has_value());
}

TEST_F(PlotMouse, ReleaseAwayFromTheLastMoveStillMovesPlotAndTextsTogether) {
  // Pins plot and texts drifting apart: the texts move by the whole press-to-release offset,
  // so the plot rectangle must too, even when no move event reported the last stretch.
  model.MouseDown(MouseButton::Left, {300, 200}, cursor);
  model.MouseMove({310, 195});
  model.MouseUp({330, 180});
  EXPECT_EQ(plot().PlotClipRect, (Rect{130, 30, 630, 380}));
  EXPECT_EQ(plot().PlotText[2].theRect, (Rect{230, 10, 290, 26}));
}

TEST_F(PlotMouse, RubberBandFollowsTheMouseWhileTheRecordStays) {
  model.MouseDown(MouseButton::Left, {300, 200}, cursor);
  EXPECT_EQ(cursor, PlotCursor::SizeAll);
  EXPECT_EQ(model.MouseMove({310, 190}), PlotCursor::Drag);
  EXPECT_EQ(model.RubberBand(), (Rect{110, 40, 610, 390}));
  EXPECT_EQ(plot().PlotClipRect, (Rect{100, 50, 600, 400}));
  EXPECT_EQ(plot().PlotText[2].theRect, (Rect{200, 30, 260, 46}));
}

// Regression: a plain click in the plot set Modified, and a click on the grip square moved the
// corner to wherever in the square it fell. Only a move, resize or text drag changes the plot.
TEST_F(PlotMouse, OnlyAMouseThatMovesSomethingChangesThePlot) {
  const struct {
    const char* name;
    Point press, release;
    bool changed;
  } cases[] = {
      {"click in the plot", {300, 200}, {300, 200}, false},
      {"click on the grip off its centre", {604, 397}, {604, 397}, false},
      {"click on a text", {230, 38}, {230, 38}, false},
      {"click outside everything", {650, 450}, {660, 460}, false},
      {"drag the plot", {300, 200}, {305, 200}, true},
      {"resize", {604, 397}, {580, 380}, true},
      {"drag a text", {230, 38}, {240, 38}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const TPlotWInfo before = plot();
    model.MouseDown(MouseButton::Left, c.press, cursor);
    EXPECT_TRUE(model.MouseUp(c.release));
    EXPECT_EQ(model.LastReleaseChanged(), c.changed);
    if (!c.changed) {
      EXPECT_EQ(plot().PlotClipRect, before.PlotClipRect);
      EXPECT_EQ(plot().PlotText, before.PlotText);
    }
  }
}

TEST_F(PlotMouse, ResizeKeepsTopLeftAndRescalesTextAnchors) {
  // 500 x 350 -> 250 x 350 by dragging the grip from (600, 400) to (350, 400).
  const TPlotWInfo before = plot();
  model.MouseDown(MouseButton::Left, {600, 400}, cursor);
  EXPECT_TRUE(model.Resizeit);
  EXPECT_EQ(cursor, PlotCursor::SizeNWSE);
  EXPECT_EQ(model.MouseMove({480, 400}), PlotCursor::SizeNWSE);
  EXPECT_EQ(model.RubberBand(), (Rect{100, 50, 480, 400}));
  model.MouseMove({350, 400});
  model.MouseUp({350, 400});
  EXPECT_EQ(plot().PlotClipRect, (Rect{100, 50, 350, 400}));
  EXPECT_EQ(plot().H0, 100);
  EXPECT_EQ(plot().VMax, 50);
  EXPECT_EQ(plot().HMax, 350);
  EXPECT_EQ(plot().V0, 400);
  EXPECT_EQ(plot().oldPlotClipRect, (Rect{100, 50, 600, 400}));
  // The legend entry 100 px right of the left edge is now 50 px right of it, same height.
  EXPECT_EQ(plot().PlotText[2].theRect, (Rect{150, 30, 210, 46}));
  // The Y title left of the plot: 100 + (250 * -59) / 500 = 100 - 29 (truncated toward zero).
  EXPECT_EQ(plot().PlotText[1].theRect, shifted(before.PlotText[1].theRect, 30, 0));
  for (const PlotTextRec& t : plot().PlotText) EXPECT_FALSE(t.HF);
}

TEST(RescaleTexts, HorizontalAnchorsUseTruncatingIntegerDivision) {
  // Old plot (0, 0)..(100, 100), new (0, 0)..(R, 100); old and new Left worked out by hand.
  struct Case {
    int R, left, newLeft;
  };
  const Case cases[] = {
      {50, 33, 16},     // 50 * 33 / 100 = 16.5 -> 16
      {50, -33, -16},   // -16.5 -> -16 (toward zero, not down)
      {50, 99, 49},     // 49.5 -> 49 (not rounded)
      {200, 150, 300},  // exact
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.R << " " << c.left);
    TPlotWInfo p;
    p.PlotClipRect = {0, 0, c.R, 100};
    PlotTextRec t;
    t.theRect = {c.left, 40, c.left + 10, 50};
    p.PlotText = {t};
    RescaleTexts(p, Rect{0, 0, 100, 100});
    EXPECT_EQ(p.PlotText[0].theRect, (Rect{c.newLeft, 40, c.newLeft + 10, 50}));
  }
}

TEST(RescaleTexts, VerticalShiftsRoundHalvesToEven) {
  // Old plot (0, 0)..(100, 100), new (0, 0)..(100, B): shifts of -16.5, -17.5, 20.5 and 21.5
  // pixels go to the even neighbour.
  struct Case {
    int B, top, expectedTop;
  };
  const Case cases[] = {{50, 33, 17}, {50, 35, 17}, {150, 41, 61}, {150, 43, 65}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    TPlotWInfo p;
    p.PlotClipRect = {0, 0, 100, c.B};
    PlotTextRec t;
    t.theRect = {0, c.top, 10, c.top + 10};
    p.PlotText = {t};
    RescaleTexts(p, Rect{0, 0, 100, 100});
    EXPECT_EQ(p.PlotText[0].theRect.Top, c.expectedTop);
  }
}

TEST(RescaleTexts, AxisFontsBelowEightBecomeEightAndCollapsedPlotsKeepTexts) {
  TPlotWInfo p;
  p.AxisSizeNo = {3, 7, 8, 2};
  p.PlotClipRect = {100, 50, 300, 200};
  PlotTextRec t;
  t.theRect = {150, 80, 160, 90};
  p.PlotText = {t};
  // The plot had been squashed to no width and no height: no fraction to keep, no division by
  // zero (pins a crash of the integer division).
  RescaleTexts(p, Rect{100, 50, 100, 50});
  EXPECT_EQ(p.PlotText[0].theRect, (Rect{150, 80, 160, 90}));
  EXPECT_EQ(p.AxisSizeNo, (std::array<std::int32_t, 4>{3, 8, 8, 8}));
}

TEST_F(PlotMouse, ResizePastTheTopLeftCornerGivesAnInvertedPlot) {
  drag({600, 400}, {60, 20});
  EXPECT_EQ(plot().PlotClipRect, (Rect{100, 50, 60, 20}));
  // A second resize from the inverted plot's corner still works.
  plot().ReSizeRect = {50, 10, 70, 30};
  drag({60, 20}, {400, 300});
  EXPECT_EQ(plot().PlotClipRect, (Rect{100, 50, 400, 300}));
}

TEST_F(PlotMouse, DraggingATextMovesOnlyThatText) {
  const TPlotWInfo before = plot();
  model.MouseDown(MouseButton::Left, {210, 35}, cursor);
  EXPECT_TRUE(model.MoveText);
  EXPECT_EQ(cursor, PlotCursor::Drag);
  EXPECT_EQ(plot().SelectedTextNo, 2);
  model.MouseMove({250, 100});
  EXPECT_EQ(model.RubberBand(), (Rect{240, 95, 300, 111}));
  model.MouseUp({250, 100});
  EXPECT_EQ(plot().PlotText[2].theRect, (Rect{240, 95, 300, 111}));
  EXPECT_EQ(plot().PlotText[0].theRect, before.PlotText[0].theRect);
  EXPECT_EQ(plot().PlotClipRect, before.PlotClipRect);
}

TEST_F(PlotMouse, WhatAPressStartsDependsOnWhereItLands) {
  struct Case {
    Point pt;
    bool move, resize, text;
    PlotCursor cursor;
  };
  const Case cases[] = {
      {{595, 395}, false, true, false, PlotCursor::SizeNWSE},    // grip, inside the plot
      {{605, 405}, false, true, false, PlotCursor::SizeNWSE},    // grip, outside the plot
      {{610, 410}, false, false, false, PlotCursor::Unchanged},  // just past the grip
      {{45, 200}, false, false, true, PlotCursor::Drag},         // Y title
      {{300, 200}, true, false, false, PlotCursor::SizeAll},     // plot
      {{600, 200}, false, false, false, PlotCursor::Unchanged},  // right edge is outside
      {{20, 20}, false, false, false, PlotCursor::Unchanged},    // nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pt.X << "," << c.pt.Y);
    plots[0] = drawnPlot();  // a click on the grip resizes the plot to the click's point
    model.MouseDown(MouseButton::Left, c.pt, cursor);
    EXPECT_EQ(model.Moveit, c.move);
    EXPECT_EQ(model.Resizeit, c.resize);
    EXPECT_EQ(model.MoveText, c.text);
    EXPECT_EQ(cursor, c.cursor);
    EXPECT_EQ(plot().LastClickPt, c.pt);
    model.MouseUp(c.pt);
  }
}

TEST_F(PlotMouse, HoverCursors) {
  struct Case {
    Point pt;
    PlotCursor cursor;
  };
  const Case cases[] = {{{210, 35}, PlotCursor::Arrow},
                        {{605, 405}, PlotCursor::SizeAll},
                        {{300, 200}, PlotCursor::Cross},
                        {{20, 20}, PlotCursor::Arrow}};
  for (const Case& c : cases) EXPECT_EQ(model.MouseMove(c.pt), c.cursor);
}

TEST_F(PlotMouse, SecondPressOfADoubleClickStartsNothing) {
  model.MouseDown(MouseButton::Left, {300, 200}, cursor);
  model.MouseUp({300, 200});
  EXPECT_EQ(model.DblClick(), (DialogRequest{DialogRequest::Kind::Plot, 0}));
  model.MouseDown(MouseButton::Left, {300, 200}, cursor);
  EXPECT_FALSE(model.Moveit);
  EXPECT_EQ(cursor, PlotCursor::Unchanged);
  model.MouseMove({340, 220});
  model.MouseUp({340, 220});
  EXPECT_EQ(plot().PlotClipRect, (Rect{100, 50, 600, 400}));
  // The press after that is an ordinary one again.
  model.MouseDown(MouseButton::Left, {300, 200}, cursor);
  EXPECT_TRUE(model.Moveit);
}

TEST_F(PlotMouse, DoubleAndRightClicksPickTheTextOrThePlotDialog) {
  struct Case {
    MouseButton button;
    Point pt;
    DialogRequest dialog;
  };
  const Case cases[] = {
      {MouseButton::Left, {45, 200}, {DialogRequest::Kind::Text, 2}},    // Y title
      {MouseButton::Left, {300, 200}, {DialogRequest::Kind::Plot, 0}},   // empty plot area
      {MouseButton::Right, {210, 35}, {DialogRequest::Kind::Text, 3}},   // legend, right click
      {MouseButton::Right, {300, 200}, {DialogRequest::Kind::Plot, 0}},  // plot, right click
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pt.X << "," << c.pt.Y);
    std::optional<DialogRequest> got;
    if (c.button == MouseButton::Left) {
      model.MouseDown(MouseButton::Left, c.pt, cursor);
      model.MouseUp(c.pt);
      got = model.DblClick();
    } else {
      got = model.MouseDown(MouseButton::Right, c.pt, cursor);
      // A right click starts no drag and leaves the next left press free.
      EXPECT_FALSE(model.Moveit || model.MoveText || model.Resizeit);
      EXPECT_FALSE(model.IsDblClick);
    }
    EXPECT_EQ(got, c.dialog);
    model.MouseDown(MouseButton::Left, c.pt, cursor);  // second press of the double click
    model.MouseUp(c.pt);
  }
}

TEST_F(PlotMouse, NoPlotShownIgnoresTheMouse) {
  model.DisposeAllPlots();
  EXPECT_FALSE(model.MouseDown(MouseButton::Right, {300, 200}, cursor).has_value());
  EXPECT_EQ(model.MouseMove({300, 200}), PlotCursor::Arrow);
  EXPECT_FALSE(model.MouseUp({300, 200}));
  EXPECT_FALSE(model.DblClick().has_value());
}

TEST_F(PlotMouse, DeletingTabTwoOfThreeShowsTheFirstPlot) {
  model.SelectTab(1);
  EXPECT_EQ(model.MPtr()->Title, "Plot 2");
  EXPECT_TRUE(model.DisposePlot(1));
  ASSERT_EQ(plots.size(), 2u);
  EXPECT_EQ(plots[0].Title, "Plot 1");
  EXPECT_EQ(plots[1].Title, "Plot 3");
  EXPECT_EQ(model.CurrentPlot, 1);
  EXPECT_EQ(model.MPtr(), &plots[0]);
}

TEST_F(PlotMouse, DeletingTheLastPlotLeavesNoneShown) {
  EXPECT_TRUE(model.DisposePlot(0));
  EXPECT_TRUE(model.DisposePlot(0));
  EXPECT_FALSE(model.DisposePlot(0));
  EXPECT_TRUE(plots.empty());
  EXPECT_EQ(model.CurrentPlot, 0);
  EXPECT_EQ(model.MPtr(), nullptr);
}

TEST_F(PlotMouse, DeletingDuringADragForgetsIt) {
  model.SelectTab(2);
  model.MouseDown(MouseButton::Left, {300, 200}, cursor);
  model.DisposePlot(2);
  model.MouseMove({400, 300});
  model.MouseUp({400, 300});
  EXPECT_EQ(plots[0].PlotClipRect, (Rect{100, 50, 600, 400}));
}

TEST_F(PlotMouse, RenameCutsTheTitleTo255Characters) {
  model.RenamePlot(1, std::string(300, 'x'));
  EXPECT_EQ(plots[1].Title, std::string(255, 'x'));
  model.RenamePlot(0, "");
  EXPECT_EQ(plots[0].Title, "");
  model.RenamePlot(7, "none");  // no such tab
  EXPECT_EQ(plots[2].Title, "Plot 3");
}

TEST_F(PlotMouse, SelectingATabShowsItsPlotAndResetShowsTheFirst) {
  model.SelectTab(2);
  EXPECT_EQ(model.CurrentPlot, 3);
  model.SelectTab(3);  // no such tab
  EXPECT_EQ(model.CurrentPlot, 3);
  model.MouseDown(MouseButton::Left, {300, 200}, cursor);
  model.Reset();
  EXPECT_EQ(model.CurrentPlot, 1);
  EXPECT_FALSE(model.Moveit);
}

}  // namespace
}  // namespace pvo::plot
