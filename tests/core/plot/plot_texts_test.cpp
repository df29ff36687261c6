#include "core/plot/plot_texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/plot/draw_plot.h"
#include "core/plot/new_plot.h"
#include "fake_canvas.h"

namespace pvo::plot {
namespace {

using testing::CanvasCall;
using testing::FakeCanvas;
using Kind = CanvasCall::Kind;

TEST(PlotFont, FaceStyleSizeAndColour) {
  const auto H = OrientationType::Horiz;
  const struct {
    int fontNo, size, styleNo, colorNo;
    double scale;
    bool printing;
    FontSpec expected;
  } cases[] = {
      {1, 12, 0, 0, 1, false, {"Arial", false, 12, false, false, false, false, {0, 0, 0}}},
      {2, 16, 1, 2, 1, false, {"Times", false, 16, true, false, false, false, {255, 0, 0}}},
      {3, 12, 2, 0, 1, false, {"", true, 12, false, true, false, false, {}}},
      {4, 12, 4, 0, 1, false, {"Symbol", false, 12, false, false, true, false, {}}},
      {7, 12, 7, 0, 1, false, {"", false, 12, true, true, true, false, {}}},
      // Style 8 is the Symbol face, regular, whatever the font number.
      {1, 12, 8, 0, 1, false, {"Symbol", false, 12, false, false, false, false, {}}},
      // 9 = underline + 5: italic + 3, which is not plain bold.
      {1, 12, 9, 0, 1, false, {"Arial", false, 12, false, true, true, false, {}}},
      // Printing scales the height and rounds half to even: 12 x 6.25 = 75, 14 x 1.25 = 17.5.
      {1, 12, 0, 0, 6.25, true, {"Arial", false, 75, false, false, false, false, {}}},
      {1, 14, 0, 0, 1.25, true, {"Arial", false, 18, false, false, false, false, {}}},
      {1, 18, 0, 0, 1.25, true, {"Arial", false, 22, false, false, false, false, {}}},
      // On screen the scale is not applied.
      {1, 12, 0, 0, 2, false, {"Arial", false, 12, false, false, false, false, {}}},
      // Colours outside the table are black.
      {1, 12, 0, 16, 1, false, {"Arial", false, 12, false, false, false, false, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fontNo) + "/" + std::to_string(c.styleNo) + "/" +
                 std::to_string(c.size));
    EXPECT_EQ(PlotFont(c.fontNo, c.size, H, c.colorNo, c.styleNo, c.scale, c.printing), c.expected);
  }
  EXPECT_TRUE(PlotFont(1, 16, OrientationType::Vert, 0, 1, 1, false).Vertical);
}

TEST(LegendTextWidth, ArialTwelvePointsRegularOfTheShownText) {
  FakeCanvas canvas;
  EXPECT_EQ(LegendTextWidth(canvas,
                            "Fl\xE4"
                            "che"),
            56);  // six characters once converted, 7 x 6 x 16 / 12
  // 12 points on the 96 pixels-per-inch screen: 16 px.
  EXPECT_EQ(canvas.Of(Kind::SetFont).at(0).font,
            (FontSpec{"Arial", false, 16, false, false, false, false, {}}));
  EXPECT_EQ(canvas.Of(Kind::MeasureText).at(0).text,
            "Fl\xC3\xA4"
            "che");
}

// A legend entry drawn directly: its sample sits left of the text, at t = PlotScale while
// printing: the line from Left - round(24 t) to Left - round(2 t), the symbol at
// Left - round(14 t), each rounded half to even.
TEST(DrawPlotText, LegendSampleScalesWhilePrinting) {
  TPlotWInfo plot;
  PlotInfoRec curve;
  curve.PlotNo = 1;
  curve.LineNo = 3;  // dotted
  curve.SymbolNo = 1;
  curve.ColorNo = 1;
  plot.Curves.push_back(curve);
  PlotTextRec text = MakePlotText("Load", OrientationType::Horiz, 1, 1, 14, 0, 0);
  text.theRect = {1000, 2000, 1100, 2100};
  DrawContext context;
  context.Target = DrawTarget::Printer;
  context.PlotScale = 6.25;
  FakeCanvas canvas;
  DrawSession session{plot, canvas, context, 0, std::nullopt};
  DrawPlotText(session, text);
  // Arial round(14 x 6.25) = 88 (87.5 to even): "Load" 7 x 4 x 88 / 12 = 205 wide, 90 high.
  EXPECT_EQ(text.theRect, (Rect{1000, 2000, 1207, 2092}));
  const auto lines = canvas.Of(Kind::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points, (std::vector<Point>{{850, 2046}, {988, 2046}}));  // 150, 12
  EXPECT_EQ(lines[0].pen, (PenSpec{PenStyle::Dotted, 5}));
  const auto circles = canvas.Of(Kind::Ellipse);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0].rect, (Rect{912 - 19, 2046 - 19, 912 + 19, 2046 + 19}));  // 88 left
}

TEST(DrawPlotText, LegendWithoutLineOrSymbolIsTheTextAlone) {
  TPlotWInfo plot;
  PlotInfoRec curve;
  curve.PlotNo = 1;
  plot.Curves.push_back(curve);
  PlotTextRec text = MakePlotText("Load", OrientationType::Horiz, 1, 1, 14, 0, 0);
  text.theRect = {200, 30, 240, 46};
  DrawContext context;
  FakeCanvas canvas;
  DrawSession session{plot, canvas, context, 0, std::nullopt};
  DrawPlotText(session, text);
  EXPECT_EQ(canvas.Of(Kind::Text).size(), 1u);
  EXPECT_TRUE(canvas.Of(Kind::Line).empty());
  EXPECT_TRUE(canvas.Of(Kind::Ellipse).empty());
  EXPECT_TRUE(canvas.Of(Kind::Polygon).empty());
}

// Regression: "Opaque background" had no effect. An opaque text covers the curves and grid
// lines under its box; beside the plot, where the window is white, it fills nothing (a title
// overlapping the axis labels must not cut into them).
TEST(DrawPlotText, OpaqueTextFillsItsBoxOverThePlotWhiteFirst) {
  const struct {
    const char* name;
    OrientationType orientation;
    bool opaque;
    Point anchor;                // top-left of the box
    std::optional<Rect> filled;  // with 12 px Arial "Note" is 28 x 14: the box 30 x 16
  } cases[] = {
      {"inside, horizontal", OrientationType::Horiz, true, {200, 100}, Rect{200, 100, 230, 116}},
      {"inside, vertical", OrientationType::Vert, true, {200, 100}, Rect{200, 100, 216, 130}},
      {"inside, transparent", OrientationType::Horiz, false, {200, 100}, std::nullopt},
      {"across the left edge", OrientationType::Horiz, true, {90, 100}, Rect{100, 100, 120, 116}},
      {"beside the plot", OrientationType::Vert, true, {40, 200}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPlotWInfo plot;
    plot.PlotClipRect = {100, 50, 600, 400};
    PlotTextRec text = MakePlotText("Note", c.orientation, 0, 1, 12, 0, 0);
    text.Opaque = c.opaque;
    text.theRect = {c.anchor.X, c.anchor.Y, 0, 0};  // drawn before: not centred again
    DrawContext context;
    FakeCanvas canvas;
    DrawSession session{plot, canvas, context, 0, std::nullopt};
    DrawPlotText(session, text);
    const auto fills = canvas.Of(Kind::FillRect);
    if (!c.filled) {
      EXPECT_TRUE(fills.empty());
      continue;
    }
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, *c.filled);
    EXPECT_EQ(fills[0].fill, (Rgb{255, 255, 255}));
    // Before the text, so the text stays on top.
    std::size_t fill = 0, drawn = 0;
    for (std::size_t i = 0; i < canvas.calls.size(); ++i) {
      if (canvas.calls[i].kind == Kind::FillRect) fill = i;
      if (canvas.calls[i].kind == Kind::Text) drawn = i;
    }
    EXPECT_LT(fill, drawn);
  }
}

TEST(DrawPlotTexts, PrintingANeverDrawnPlotMapsTheCentringMarks) {
  // The 999 marks are mapped to the page like any coordinate, so the text is not centred;
  // the box is restored after the drawing.
  TPlotWInfo plot;
  plot.PlotText.push_back(MakePlotText("Title", OrientationType::Horiz, 0, 1, 16, 1, 0));
  plot.PlotText[0].theRect = {350, 437, 999, 999};
  DrawContext context;
  context.Target = DrawTarget::Printer;
  context.PlotScale = 2;
  context.Page = {2000, 3000, 100, 300};
  plot.TopMargin = 300;
  FakeCanvas canvas;
  DrawSession session{plot, canvas, context, 0, std::nullopt};
  DrawPlotTexts(session);
  EXPECT_EQ(canvas.Of(Kind::Text).at(0).points[0], (Point{800, 1174}));  // 2 x 350 + 100
  EXPECT_EQ(plot.PlotText[0].theRect, (Rect{350, 437, 999, 999}));
}

}  // namespace
}  // namespace pvo::plot
