#include "core/plot/draw_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/plot/axis.h"
#include "core/plot/new_plot.h"
#include "core/plot/plot_texts.h"
#include "fake_canvas.h"

// Text metrics of the fake canvas: 7 px a character at height 12 (Arial 12: 7 px, 14 high;
// Arial 16: 7 x 16 / 12 per character, 18 high).

namespace pvo::plot {
namespace {

using testing::CanvasCall;
using testing::FakeCanvas;
using Kind = CanvasCall::Kind;

constexpr model::DecForm kF0{model::DecStyle::FixedDecimal, 0};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kAqua{0, 255, 255};

PlotInfoRec makeCurve(std::vector<double> xs, std::vector<double> ys, double xMax, int xTicks,
                      double yMax, int yTicks) {
  PlotInfoRec c;
  c.XYData[kX] = std::move(xs);
  c.XYData[kY] = std::move(ys);
  c.MinV = {0, 0};
  c.MaxV = {xMax, yMax};
  c.MajorTicks = {static_cast<std::int16_t>(xTicks), static_cast<std::int16_t>(yTicks)};
  c.Form = {kF0, kF0};
  c.AxisName = {"Area m\xB2", "Energy"};  // Windows-1252 superscript two
  c.PlotNo = 1;
  c.LineNo = 1;
  return c;
}

// The default one-curve plot: X 0..10 in 5 intervals, Y 0..100 in 5 intervals.
PlotInfoRec defaultCurve() {
  return makeCurve({0, 2.5, 5, 7.5, 10}, {0, 30, 55, 80, 100}, 10, 5, 100, 5);
}

TPlotWInfo makePlot(std::vector<PlotInfoRec> curves) {
  std::vector<TPlotWInfo> plots;
  FakeCanvas window;
  MakeNewPlot(plots, kParametricPlot, std::move(curves),
              [&](const std::string& text) { return LegendTextWidth(window, text); });
  return plots.back();
}

DrawContext screen() {
  DrawContext c;
  c.ClipRgn = {0, 0, 700, 500};
  return c;
}

FakeCanvas draw(TPlotWInfo& plot, DrawContext context) {
  FakeCanvas canvas;
  DisplayPlot(plot, canvas, context);
  return canvas;
}

// Texts drawn in the axis font (Arial 12 regular, horizontal), with their anchors.
std::vector<CanvasCall> axisTexts(const FakeCanvas& canvas) {
  std::vector<CanvasCall> out;
  for (const CanvasCall& c : canvas.Of(Kind::Text)) {
    if (c.font.Height <= 12 && !c.font.Vertical) out.push_back(c);
  }
  return out;
}

struct Placed {
  std::string text;
  Point at;
};

void expectTexts(const std::vector<CanvasCall>& got, const std::vector<Placed>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].text);
    EXPECT_EQ(got[i].text, want[i].text);
    EXPECT_EQ(got[i].points[0], want[i].at);
  }
}

TEST(DisplayPlot, DefaultPlotAxesLabelsFrameAndTitles) {
  TPlotWInfo plot = makePlot({defaultCurve()});
  const FakeCanvas canvas = draw(plot, screen());

  const auto fills = canvas.Of(Kind::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].rect, (Rect{100, 50, 600, 400}));
  EXPECT_EQ(fills[0].fill, kWhite);

  // X labels: centred on the tick, bottom at V0 + round(1.5 x 14) = 421, box 14 high and
  // 7 px a character + 4 wide. Y labels: right end at H0 - 3 = 97, centred on y - 1.
  const auto texts = axisTexts(canvas);
  ASSERT_EQ(texts.size(), 12u);
  expectTexts({texts.begin(), texts.begin() + 6}, {{"0", {95, 407}},
                                                   {"2", {195, 407}},
                                                   {"4", {295, 407}},
                                                   {"6", {395, 407}},
                                                   {"8", {495, 407}},
                                                   {"10", {591, 407}}});
  expectTexts({texts.begin() + 6, texts.end()}, {{"0", {86, 392}},
                                                 {"20", {79, 322}},
                                                 {"40", {79, 252}},
                                                 {"60", {79, 182}},
                                                 {"80", {79, 112}},
                                                 {"100", {72, 42}}});
  EXPECT_EQ(texts[0].font, (FontSpec{"Arial", false, 12, false, false, false, false, kBlack}));
  EXPECT_EQ(plot.MaxYAxisWidth, 21);  // "100"

  // Tick marks 4 px inwards on both sides of each axis, pen type 1 in black.
  for (int x : {100, 200, 300, 400, 500, 600}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(canvas.HasLine({x, 400}, {x, 396}));
    EXPECT_TRUE(canvas.HasLine({x, 50}, {x, 54}));
  }
  for (int y : {400, 330, 260, 190, 120, 50}) {
    SCOPED_TRACE(y);
    EXPECT_TRUE(canvas.HasLine({100, y}, {104, y}));
    EXPECT_TRUE(canvas.HasLine({600, y}, {596, y}));
  }
  for (const CanvasCall& line : canvas.Of(Kind::Line)) {
    EXPECT_EQ(line.penColor, kBlack);
    EXPECT_EQ(line.pen, (PenSpec{PenStyle::Solid, 1}));
  }

  // The frame: bottom and right edge, then left and top edge.
  const auto polylines = canvas.Of(Kind::Polyline);
  ASSERT_EQ(polylines.size(), 3u);  // curve line and the two halves of the frame
  EXPECT_EQ(polylines[1].points, (std::vector<Point>{{100, 400}, {600, 400}, {600, 50}}));
  EXPECT_EQ(polylines[2].points, (std::vector<Point>{{100, 400}, {100, 50}, {600, 50}}));

  // The titles are centred on their anchors (350, 437) and (50, 225): the X title "Area m²"
  // is 7 x 7 x 16 / 12 = 65 wide and 18 high; the vertical "Energy" 56 long, 18 across.
  const auto xTitle = canvas.TextsOf("Area m\xC2\xB2");
  ASSERT_EQ(xTitle.size(), 1u);
  EXPECT_EQ(xTitle[0].points[0], (Point{317, 427}));
  EXPECT_TRUE(xTitle[0].font.Bold);
  EXPECT_EQ(xTitle[0].font.Height, 16);
  EXPECT_EQ(plot.PlotText[0].theRect, (Rect{317, 427, 384, 447}));
  const auto yTitle = canvas.TextsOf("Energy");
  ASSERT_EQ(yTitle.size(), 1u);
  EXPECT_TRUE(yTitle[0].font.Vertical);
  EXPECT_EQ(yTitle[0].points[0], (Point{40, 254}));  // reads upwards from the box's bottom
  EXPECT_EQ(plot.PlotText[1].theRect, (Rect{40, 196, 60, 254}));

  // Everything drawn: Y title on the left, "100" at the top, X title at the bottom, "10" on
  // the right.
  EXPECT_EQ(plot.PlotMinMax, (Rect{40, 42, 609, 447}));
  EXPECT_EQ(plot.ReSizeRect, (Rect{590, 390, 610, 410}));

  // The centring happened once: a second drawing keeps the boxes.
  const FakeCanvas again = draw(plot, screen());
  EXPECT_EQ(again.TextsOf("Area m\xC2\xB2").at(0).points[0], (Point{317, 427}));
  EXPECT_EQ(again.TextsOf("Energy").at(0).points[0], (Point{40, 254}));
  EXPECT_EQ(plot.PlotText[0].theRect, (Rect{317, 427, 384, 447}));
  EXPECT_EQ(plot.PlotText[1].theRect, (Rect{40, 196, 60, 254}));
}

TEST(DisplayPlot, CurveLineIsClippedToThePlotAndTheClipRestored) {
  TPlotWInfo plot = makePlot({defaultCurve()});
  plot.Curves[0].ColorNo = 2;
  const FakeCanvas canvas = draw(plot, screen());
  const auto polylines = canvas.Of(Kind::Polyline);
  ASSERT_FALSE(polylines.empty());
  // 55 maps to 400 - 192.5, rounded half to even: 208.
  EXPECT_EQ(polylines[0].points,
            (std::vector<Point>{{100, 400}, {225, 295}, {350, 208}, {475, 120}, {600, 50}}));
  EXPECT_EQ(polylines[0].clip, (Rect{100, 50, 600, 400}));
  EXPECT_EQ(polylines[0].penColor, kRed);
  // After the curve the clip is the target's again, and the frame is drawn in it.
  EXPECT_EQ(polylines[1].clip, (Rect{0, 0, 700, 500}));
  EXPECT_EQ(polylines[1].penColor, kBlack);  // the frame in the border colour

  // A target that gives no clip region gets none back after the curve (an empty one would
  // hide the rest of the drawing).
  const FakeCanvas unclipped = draw(plot, DrawContext{});
  EXPECT_FALSE(unclipped.Of(Kind::Polyline).at(1).clip.has_value());

  // The thick frame pen.
  plot.BorderPenThick = true;
  EXPECT_EQ(draw(plot, screen()).Of(Kind::Polyline).at(1).pen, (PenSpec{PenStyle::Solid, 2}));
  plot.BorderPenThick = false;

  DrawContext clip = screen();
  clip.Target = DrawTarget::Clipboard;
  const FakeCanvas copy = draw(plot, clip);
  for (const CanvasCall& c : copy.calls) EXPECT_FALSE(c.clip.has_value());
  EXPECT_EQ(copy.Of(Kind::Polyline).at(0).points.size(), 5u);
}

TEST(DisplayPlot, CurvesOnlyWhereTheRepaintMeetsThePlot) {
  TPlotWInfo plot = makePlot({defaultCurve()});
  DrawContext outside = screen();
  outside.Repaint = Rect{0, 0, 100, 50};  // touches the corner, does not overlap
  const FakeCanvas none = draw(plot, outside);
  EXPECT_TRUE(none.Of(Kind::Polyline).empty());  // neither line nor frame
  EXPECT_EQ(axisTexts(none).size(), 12u);        // axes are always drawn

  DrawContext corner = screen();
  corner.Repaint = Rect{599, 399, 700, 500};
  EXPECT_EQ(draw(plot, corner).Of(Kind::Polyline).size(), 3u);
}

TEST(DisplayPlot, CrowdedXLabelsAreSkipped) {
  // 50 intervals of 20 over 500 px: a tick every 10 px. A label is left out when its centre
  // lies left of where the previous one ended (centre + text width).
  TPlotWInfo plot = makePlot({makeCurve({0, 1000}, {0, 100}, 1000, 50, 100, 5)});
  const FakeCanvas canvas = draw(plot, screen());
  std::vector<std::string> xLabels;
  for (const CanvasCall& c : axisTexts(canvas)) {
    if (c.points[0].Y == 407) xLabels.push_back(c.text);
  }
  ASSERT_GE(xLabels.size(), 5u);
  // 0 ends at 107; 20 (at 110) ends at 124; 40 (120) skipped; 60 (130) ends at 144;
  // 80 (140) skipped; 100 (150) ends at 171; 120, 140 skipped; 160 (180).
  EXPECT_EQ(std::vector<std::string>(xLabels.begin(), xLabels.begin() + 5),
            (std::vector<std::string>{"0", "20", "60", "100", "160"}));
}

TEST(DisplayPlot, CloseYLabelsAreSkippedOnScreenButNotForTheClipboard) {
  // 50 intervals over 350 px: 7 px apart. On screen a label more than 10 px from the last
  // one drawn (which sits 1 px higher, at y - 1) is drawn: every second one.
  PlotInfoRec curve = makeCurve({0, 10}, {0, 100}, 10, 5, 100, 50);
  curve.Form[kX].Style = model::DecStyle::NoShow;
  TPlotWInfo plot = makePlot({curve});
  std::vector<std::string> want;
  for (int v = 0; v <= 100; v += 4) want.push_back(std::to_string(v));
  std::vector<std::string> got;
  for (const CanvasCall& c : axisTexts(draw(plot, screen()))) got.push_back(c.text);
  EXPECT_EQ(got, want);

  DrawContext clip = screen();
  clip.Target = DrawTarget::Clipboard;
  EXPECT_EQ(axisTexts(draw(plot, clip)).size(), 51u);
}

TEST(DisplayPlot, SecondCurveWithItsOwnScaleAndTheLegend) {
  PlotInfoRec first = defaultCurve();
  first.LineNo = 2;  // thick
  first.SymbolNo = 8;
  first.ColorNo = 2;
  // Y 0..20 in 20 steps: 17.5 px apart, so only every second right label is more than 20 px
  // from the previous one.
  PlotInfoRec second = makeCurve({0, 10}, {0, 20}, 10, 5, 20, 20);
  second.AxisName[kY] = "Fraction";
  second.DoYScale = true;
  second.LineNo = 0;
  second.SymbolNo = 3;
  second.ColorNo = 1;
  second.PlotNo = 2;
  TPlotWInfo plot = makePlot({first, second});
  ASSERT_EQ(plot.PlotText.size(), 5u);  // two titles, right title, two legend entries
  const FakeCanvas canvas = draw(plot, screen());

  // Right labels: left end at HMax + 3, centred on y - 1 (14 high: top y - 8).
  std::vector<Placed> right;
  for (int j = 0; j <= 10; ++j) right.push_back({std::to_string(2 * j), {603, 400 - 35 * j - 8}});
  std::vector<CanvasCall> rightTexts;
  for (const CanvasCall& c : axisTexts(canvas)) {
    if (c.points[0].X == 603) rightTexts.push_back(c);
  }
  expectTexts(rightTexts, right);
  // The second curve marks its own values on the right edge.
  EXPECT_TRUE(canvas.HasLine({600, 382}, {596, 382}));

  // Right title "Fraction": 74 long, 18 across, centred on (660, 225).
  const auto title = canvas.TextsOf("Fraction");
  ASSERT_EQ(title.size(), 2u);  // the title and the legend entry
  EXPECT_TRUE(title[0].font.Vertical);
  EXPECT_EQ(title[0].points[0], (Point{650, 263}));

  // Legend entries at (125, 30) and (206, 30) (the first 7 x 6 x 16 / 12 = 56 wide in Arial
  // 12 points = 16 px, then 25 apart); in
  // Arial 14 they are 16 high, so the sample sits on y = (30 + 48) / 2 = 39.
  const auto legend1 = canvas.TextsOf("Energy");
  ASSERT_EQ(legend1.size(), 2u);  // Y title and legend entry
  EXPECT_EQ(legend1[1].points[0], (Point{125, 30}));
  EXPECT_EQ(legend1[1].font.Height, 14);
  EXPECT_EQ(title[1].points[0], (Point{206, 30}));
  EXPECT_EQ(plot.PlotText[3].theRect, (Rect{125, 30, 176, 48}));

  bool sampleLine = false;
  for (const CanvasCall& c : canvas.Of(Kind::Line)) {
    if (c.points[0] == Point{101, 39} && c.points[1] == Point{123, 39}) {
      sampleLine = true;
      EXPECT_EQ(c.penColor, kRed);
      EXPECT_EQ(c.pen, (PenSpec{PenStyle::Solid, 2}));  // the thick pen on screen
    }
    EXPECT_NE(c.points[0], (Point{182, 39}));  // the second curve has no line
  }
  EXPECT_TRUE(sampleLine);
  // Symbol 8 at (125 - 14, 39): white halo of radius 4, red circle of radius 3.
  bool halo = false, filled = false;
  for (const CanvasCall& c : canvas.Of(Kind::Ellipse)) {
    if (c.rect == Rect{107, 35, 115, 43}) halo = c.brush == kWhite && c.penColor == kWhite;
    if (c.rect == Rect{108, 36, 114, 42}) filled = c.brush == kRed && c.penColor == kRed;
  }
  EXPECT_TRUE(halo);
  EXPECT_TRUE(filled);
  // Symbol 3 of the second curve at (206 - 14, 39), open in blue.
  bool triangle = false;
  for (const CanvasCall& c : canvas.Of(Kind::Polygon)) {
    if (c.points == std::vector<Point>{{192, 36}, {189, 42}, {195, 42}}) {
      triangle = c.brush == kWhite && c.penColor == kBlue;
    }
  }
  EXPECT_TRUE(triangle);
}

// With a right-hand axis, the right edge carried the left axis's tick marks and none of its
// own, so that the right labels sat between marks (and between grid lines). The right edge now
// carries the right axis's marks only, with or without grid lines.
TEST(DisplayPlot, TheRightEdgeCarriesTheRightAxissOwnTickMarks) {
  for (const bool grid : {false, true}) {
    SCOPED_TRACE(grid);
    PlotInfoRec first = defaultCurve();  // Y 0..100 in 5: marks at 330, 260, 190, 120
    PlotInfoRec second = makeCurve({0, 10}, {0, 30}, 10, 5, 30, 3);  // at 283, 167
    second.DoYScale = true;
    second.PlotNo = 2;
    first.GridLines = second.GridLines = {grid, grid};
    TPlotWInfo plot = makePlot({first, second});
    const FakeCanvas canvas = draw(plot, screen());
    for (const int y : {283, 167}) EXPECT_TRUE(canvas.HasLine({600, y}, {596, y})) << y;
    for (const int y : {330, 260, 190, 120}) {
      EXPECT_FALSE(canvas.HasLine({600, y}, {596, y})) << y;
      if (!grid) {
        EXPECT_TRUE(canvas.HasLine({100, y}, {104, y})) << y;
      }
    }
  }
}

TEST(DisplayPlot, GridLinesInsteadOfTickMarks) {
  PlotInfoRec curve = defaultCurve();
  curve.GridLines = {true, true};
  TPlotWInfo plot = makePlot({curve});
  const FakeCanvas canvas = draw(plot, screen());
  for (int x : {200, 300, 400, 500}) EXPECT_TRUE(canvas.HasLine({x, 50}, {x, 399}));
  for (int y : {330, 260, 190, 120}) EXPECT_TRUE(canvas.HasLine({599, y}, {101, y}));
  for (const CanvasCall& c : canvas.Of(Kind::Line)) {
    // Not at the edges, no tick marks, and the one-pixel grid pen in aqua.
    EXPECT_NE(c.points[0].X, 100);
    EXPECT_NE(c.points[0].Y, 400);
    EXPECT_EQ(c.penColor, kAqua);
    EXPECT_EQ(c.pen, (PenSpec{PenStyle::Solid, 1}));
  }
}

TEST(DisplayPlot, MinorTicksBetweenMajorTicks) {
  PlotInfoRec curve = defaultCurve();
  curve.MinorTicks = {1, 4};
  TPlotWInfo plot = makePlot({curve});
  const FakeCanvas canvas = draw(plot, screen());
  // X: one minor tick halfway, 3 px long; Y: four between 400 and 330 (14 px apart).
  EXPECT_TRUE(canvas.HasLine({150, 400}, {150, 397}));
  EXPECT_TRUE(canvas.HasLine({150, 50}, {150, 53}));
  for (int y : {386, 372, 358, 344}) {
    EXPECT_TRUE(canvas.HasLine({100, y}, {103, y}));
    EXPECT_TRUE(canvas.HasLine({600, y}, {597, y}));
  }
}

// Regression: the tick counts are 16-bit fields of the file, and thousands of major ticks with
// thousands of minor ticks between each pair drew millions of lines (minutes of drawing, and
// gigabytes as SVG). A line on the pixel of the one before it adds nothing, so an axis draws
// at most a few lines per pixel of its length whatever the counts.
TEST(DisplayPlot, StoredTickCountsDrawNoMoreLinesThanTheAxisHasPixels) {
  struct Case {
    const char* name;
    DrawTarget target;
    bool grid;
  };
  const Case cases[] = {
      {"screen, tick marks", DrawTarget::Screen, false},
      {"screen, grid lines", DrawTarget::Screen, true},
      {"clipboard, tick marks", DrawTarget::Clipboard, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotInfoRec curve = defaultCurve();
    curve.MajorTicks = {600, 600};
    curve.MinorTicks = {60, 60};
    curve.GridLines = {c.grid, c.grid};
    TPlotWInfo plot = makePlot({curve});
    DrawContext context = screen();
    context.Target = c.target;
    const FakeCanvas canvas = draw(plot, context);
    // The plot rectangle is 500 px wide and 350 px high. The X axis draws its major and minor
    // lines at the top and the bottom, the Y axis on the left and the right: two lines of
    // each kind per pixel at most (with two pixels more for the ends).
    const std::size_t width = static_cast<std::size_t>(plot.HMax - plot.H0) + 1;
    const std::size_t height = static_cast<std::size_t>(plot.V0 - plot.VMax) + 1;
    EXPECT_LE(canvas.Of(Kind::Line).size(), 4 * (width + height));
    // The axes are still drawn: every pixel of the X axis carries a tick or a grid line.
    EXPECT_GE(canvas.Of(Kind::Line).size(), width);
    EXPECT_LE(canvas.Of(Kind::Text).size(), width + height);
  }
}

// Regression (found by fuzzing the plot block): 16,963 intervals of an X axis from 100 to
// 3.6E+288 on a plot squeezed to a few pixels. Each label was measured before the overlap
// test threw it away, and each number that large took microseconds to format exactly: the
// report of such a file took a second. A label starting left of the end of the one before is
// now skipped unmeasured, so the texts measured stay bounded by the axis's pixels.
TEST(DisplayPlot, ThousandsOfLabelsOnAFewPixelsAreNotMeasured) {
  PlotInfoRec curve = defaultCurve();
  curve.MinV[kX] = 100;
  curve.MaxV[kX] = 3.6e288L;
  curve.XYData[kX] = {100, 1e100, 1e200, 1e250, 1e288};
  curve.MajorTicks[kX] = 16963;
  for (const std::int32_t width : {0, 3}) {
    SCOPED_TRACE(width);
    TPlotWInfo plot = makePlot({curve});
    plot.HMax = plot.H0 + width;
    const FakeCanvas canvas = draw(plot, screen());
    // Two labels at most fit on a handful of pixels; every other text is a title, a legend
    // entry or a measurement of the layout, a few dozen at most.
    EXPECT_LE(canvas.Of(Kind::MeasureText).size(), 60U);
    EXPECT_LE(canvas.Of(Kind::Line).size(), 60U);
  }
}

// Regression: geometry and font sizes come from the file as stored, and extreme values (a
// damaged file) overflowed 32-bit arithmetic: the grip square around the corner (HMax + 10),
// the axis spans, the text anchors. They are brought within the picture's reach first.
TEST(DisplayPlot, ExtremeStoredGeometryIsClampedBeforeAnyArithmetic) {
  constexpr std::int32_t kBig = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kSmall = std::numeric_limits<std::int32_t>::min();
  TPlotWInfo plot = makePlot({defaultCurve()});
  plot.H0 = kSmall;
  plot.HMax = kBig;
  plot.V0 = kBig;
  plot.VMax = kSmall;
  plot.MajorTickSize = kBig;
  plot.MinorTickSize = kSmall;
  plot.AxisSizeNo = {kBig, kBig, kBig, kBig};
  plot.PlotMinMax = {kSmall, kSmall, kBig, kBig};
  ASSERT_FALSE(plot.PlotText.empty());
  plot.PlotText[0].theRect = {kBig, kBig, kBig, kBig};
  for (DrawTarget target : {DrawTarget::Screen, DrawTarget::Printer}) {
    TPlotWInfo drawn = plot;
    DrawContext context = screen();
    context.Target = target;
    context.Page = {5100, 6600, 300, 600};
    draw(drawn, context);
    EXPECT_EQ(drawn.H0, -kDeviceLimit);
    EXPECT_EQ(drawn.HMax, kDeviceLimit);
    // The grip square lies around the bottom-right corner, not wrapped around the integers.
    EXPECT_EQ(drawn.ReSizeRect,
              (Rect{kDeviceLimit - 10, kDeviceLimit - 10, kDeviceLimit + 10, kDeviceLimit + 10}));
    for (const PlotTextRec& text : drawn.PlotText) {
      EXPECT_LE(text.theRect.Left, text.theRect.Right);
      EXPECT_LE(text.theRect.Top, text.theRect.Bottom);
    }
  }
}

TEST(DisplayPlot, LogAxisLabelsTheDecadesInPowerOfTenForm) {
  PlotInfoRec curve = defaultCurve();
  curve.XYData[kX] = {1, 10, 100, 1000};
  curve.XYData[kY] = {0, 1, 2, 3};
  curve.MinV[kX] = 1;
  curve.MaxV[kX] = 1000;
  curve.LogLinear[kX] = true;
  TPlotWInfo plot = makePlot({curve});
  const FakeCanvas plain = draw(plot, screen());
  std::vector<CanvasCall> xLabels;
  for (const CanvasCall& c : axisTexts(plain)) {
    if (c.points[0].Y == 407) xLabels.push_back(c);
  }
  // 1..9, 10..90, 100..900, 1000: 28 ticks, labels on the decades only.
  expectTexts(xLabels,
              {{"1", {95, 407}}, {"10", {258, 407}}, {"100", {421, 407}}, {"1000", {584, 407}}});
  int ticks = 0;
  for (const CanvasCall& c : plain.Of(Kind::Line)) {
    if (c.points[0].Y == 400 && c.points[1].Y == 396) ++ticks;
  }
  EXPECT_EQ(ticks, 28);

  // Exponential format: "1E+00" is drawn as "10" and a raised "0" in the small size 10:
  // w = 14 + 7 = 21, "10" from x - 10, the exponent 14 further, raised to
  // 421 - 3 x 14 / 8 + 1 = 417 (bottom; its box is 12 high).
  plot.Curves[0].Form[kX] = {model::DecStyle::FloatDecimal, 0};
  const FakeCanvas powers = draw(plot, screen());
  std::vector<CanvasCall> pieces;
  for (const CanvasCall& c : powers.Of(Kind::Text)) {
    if (c.points[0].Y == 407 || c.points[0].Y == 405) pieces.push_back(c);
  }
  expectTexts(pieces, {{"10", {90, 407}},
                       {"0", {104, 405}},
                       {"10", {257, 407}},
                       {"1", {271, 405}},
                       {"10", {423, 407}},
                       {"2", {437, 405}},
                       {"10", {590, 407}},
                       {"3", {604, 405}}});
  EXPECT_EQ(pieces[1].font.Height, 10);
}

TEST(DisplayPlot, SmoothingUpToSixtyPoints) {
  // y = x through X = i^2: the spline is the straight line itself, evaluated at 60 evenly
  // spaced X; the mapped points lie at (100 + 500 j / 59, 400 - 350 j / 59).
  const auto curveOf = [](int n) {
    std::vector<double> xs;
    for (int i = 0; i < n; ++i) xs.push_back(static_cast<double>(i) * i);
    const double last = xs.back();
    PlotInfoRec c = makeCurve(xs, xs, last, 5, last, 5);
    c.DoSpline = true;
    return c;
  };
  TPlotWInfo smooth = makePlot({curveOf(60)});
  const auto line60 = draw(smooth, screen()).Of(Kind::Polyline).at(0).points;
  ASSERT_EQ(line60.size(), 60u);
  for (int j = 0; j < 60; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(line60[j], (Point{static_cast<int>(std::lround(100 + 500.0 * j / 59)),
                                static_cast<int>(std::lround(400 - 350.0 * j / 59))}));
  }

  TPlotWInfo straight = makePlot({curveOf(61)});
  const auto line61 = draw(straight, screen()).Of(Kind::Polyline).at(0).points;
  ASSERT_EQ(line61.size(), 61u);
  const PlotInfoRec& c = straight.Curves[0];
  for (std::size_t i = 0; i < 61; ++i) {
    EXPECT_EQ(line61[i], (Point{MapToScreen(axisOf(c, straight, kX), c.XYData[kX][i]),
                                MapToScreen(axisOf(c, straight, kY), c.XYData[kY][i])}));
  }
}

TEST(DisplayPlot, SymbolsOnlyInsideThePlotGrownByOnePixel) {
  // X 0..500 and Y 0..350 map one unit to one pixel.
  PlotInfoRec curve = makeCurve({-2, -1, 500, 501, 100, 100, 100},
                                {100, 100, 100, 100, -1, 351, 352}, 500, 5, 350, 5);
  curve.LineNo = 0;
  curve.SymbolNo = 2;
  TPlotWInfo plot = makePlot({curve});
  const FakeCanvas canvas = draw(plot, screen());
  std::vector<Point> centres;
  for (const CanvasCall& c : canvas.Of(Kind::Polygon)) {
    centres.push_back({c.points[0].X + 3, c.points[0].Y + 3});
    EXPECT_EQ(c.clip, (Rect{100, 50, 600, 400}));
  }
  // Left and top edge inclusive (99, 49), right and bottom exclusive (601, 401).
  EXPECT_EQ(centres, (std::vector<Point>{{99, 300}, {600, 300}, {200, 49}}));
}

// A screen drawing first fixes PlotMinMax = (40, 42, 609, 447): W = 569.
TEST(DisplayPlot, PrintingCentresThePlotOnThePage) {
  TPlotWInfo plot = makePlot({defaultCurve()});
  draw(plot, screen());
  const TPlotWInfo before = plot;

  DrawContext print;
  print.Target = DrawTarget::Printer;
  print.PlotScale = 2;
  print.ClipRgn = {0, 0, 2001, 3000};
  print.Page = {2001, 3000, 100, 300};
  const FakeCanvas canvas = draw(plot, print);
  // CenterX = (2001 - 200 - 1138) / 2 = 331 (truncated); H0 = 2 x 60 + 100 + 331.
  const auto polylines = canvas.Of(Kind::Polyline);
  ASSERT_EQ(polylines.size(), 3u);
  EXPECT_EQ(polylines[1].points, (std::vector<Point>{{551, 1016}, {1551, 1016}, {1551, 316}}));
  EXPECT_EQ(polylines[1].pen.Width, 1);  // trunc(2) - 1
  // The X title box (317, 427) maps to (2 x 277 + 431, 2 x 385 + 300) in a 32 px font.
  const auto title = canvas.TextsOf("Area m\xC2\xB2");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0].points[0], (Point{985, 1070}));
  EXPECT_EQ(title[0].font.Height, 32);

  // The window's geometry, text boxes and bounding box are untouched.
  EXPECT_EQ(plot.H0, before.H0);
  EXPECT_EQ(plot.HMax, before.HMax);
  EXPECT_EQ(plot.V0, before.V0);
  EXPECT_EQ(plot.VMax, before.VMax);
  EXPECT_EQ(plot.PlotClipRect, before.PlotClipRect);
  EXPECT_EQ(plot.PlotMinMax, before.PlotMinMax);
  EXPECT_EQ(plot.PlotText[0].theRect, before.PlotText[0].theRect);
  EXPECT_EQ(plot.PlotText[1].theRect, before.PlotText[1].theRect);
}

TEST(DisplayPlot, PrintingShrinksAPlotWiderThanThePage) {
  TPlotWInfo plot = makePlot({defaultCurve()});
  draw(plot, screen());
  const TPlotWInfo before = plot;

  DrawContext print;
  print.Target = DrawTarget::Printer;
  print.PlotScale = 2;  // 1138 px wide on a page with 800 px between the margins
  print.ClipRgn = {0, 0, 1000, 1400};
  print.Page = {1000, 1400, 100, 300};
  FakeCanvas canvas;
  DisplayPlot(plot, canvas, print);
  EXPECT_DOUBLE_EQ(print.PlotScale, 800.0 / 569);
  // Scale 1.4059754: the bounding box starts at the left margin, H0 = trunc(60 s) + 100,
  // HMax = trunc(560 s) + 100, V0 = trunc(358 s) + 300, VMax = trunc(8 s) + 300.
  const auto polylines = canvas.Of(Kind::Polyline);
  ASSERT_EQ(polylines.size(), 3u);
  EXPECT_EQ(polylines[1].points, (std::vector<Point>{{184, 803}, {887, 803}, {887, 311}}));
  // The second placement maps without the first, negative offset: keeping it would start
  // the plot 169 px left of the margin.
  EXPECT_EQ(plot.CenterX, 0);
  const auto title = canvas.TextsOf("Area m\xC2\xB2");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0].points[0], (Point{489, 841}));  // trunc(277 s) + 100, trunc(385 s) + 300
  EXPECT_EQ(title[0].font.Height, 22);               // round(16 s)

  EXPECT_EQ(plot.H0, before.H0);
  EXPECT_EQ(plot.HMax, before.HMax);
  EXPECT_EQ(plot.V0, before.V0);
  EXPECT_EQ(plot.VMax, before.VMax);
  EXPECT_EQ(plot.ReSizeRect, before.ReSizeRect);
  EXPECT_EQ(plot.PlotMinMax, before.PlotMinMax);
  EXPECT_EQ(plot.PlotText[0].theRect, before.PlotText[0].theRect);
}

}  // namespace
}  // namespace pvo::plot
