#include "core/plot/plot_symbols.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fake_canvas.h"

namespace pvo::plot {
namespace {

using testing::CanvasCall;
using testing::FakeCanvas;
using Kind = CanvasCall::Kind;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};

// One shape a symbol draws: an ellipse in a box, a polygon, or a line, with the pen colour
// and the fill in force.
struct Shape {
  Kind kind;
  std::vector<Point> points;  // Polygon, Line
  Rect box;                   // Ellipse
  Rgb pen;
  std::optional<Rgb> fill;  // Polygon, Ellipse
};

std::vector<Shape> shapesOf(const FakeCanvas& canvas) {
  std::vector<Shape> out;
  for (const CanvasCall& c : canvas.calls) {
    if (c.kind == Kind::Ellipse) out.push_back({c.kind, {}, c.rect, c.penColor, c.brush});
    if (c.kind == Kind::Polygon) out.push_back({c.kind, c.points, {}, c.penColor, c.brush});
    if (c.kind == Kind::Line) out.push_back({c.kind, c.points, {}, c.penColor, std::nullopt});
  }
  return out;
}

std::vector<Shape> draw(int symbolNo, double scale = 1) {
  FakeCanvas canvas;
  DrawSymbol(canvas, {50, 60}, symbolNo, 2, scale);
  return shapesOf(canvas);
}

void expectShapes(const std::vector<Shape>& got, const std::vector<Shape>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_EQ(got[i].points, want[i].points);
    if (want[i].kind == Kind::Ellipse) {
      EXPECT_EQ(got[i].box, want[i].box);
    }
    EXPECT_EQ(got[i].pen, want[i].pen);
    if (want[i].kind != Kind::Line) {
      EXPECT_EQ(got[i].fill, want[i].fill);
    }
  }
}

// Centre (50, 60), half-size 3, halo 1, red.
TEST(DrawSymbol, EverySymbolAtScaleOne) {
  const Kind E = Kind::Ellipse, P = Kind::Polygon, L = Kind::Line;
  const std::vector<Point> square{{47, 57}, {53, 57}, {53, 63}, {47, 63}};
  const std::vector<Point> up{{50, 57}, {47, 63}, {53, 63}};
  const std::vector<Point> bowTie{{47, 63}, {53, 57}, {53, 63}, {47, 57}};
  const std::vector<Point> down{{50, 63}, {47, 57}, {53, 57}};
  const std::vector<Point> hourglass{{47, 57}, {53, 63}, {47, 63}, {53, 57}};
  const std::vector<Point> diamond{{50, 63}, {47, 60}, {50, 57}, {53, 60}};
  const Rect circle{47, 57, 53, 63};
  const struct {
    int no;
    std::vector<Shape> shapes;
  } cases[] = {
      {0, {}},
      {1, {{E, {}, circle, kRed, kWhite}}},
      {2, {{P, square, {}, kRed, kWhite}}},
      {3, {{P, up, {}, kRed, kWhite}}},
      {4, {{P, bowTie, {}, kRed, kWhite}}},
      {5, {{P, down, {}, kRed, kWhite}}},
      {6, {{P, hourglass, {}, kRed, kWhite}}},
      {7, {{P, diamond, {}, kRed, kWhite}}},
      {8, {{E, {}, {46, 56, 54, 64}, kWhite, kWhite}, {E, {}, circle, kRed, kRed}}},
      {9,
       {{P, {{46, 56}, {54, 56}, {54, 64}, {46, 64}}, {}, kWhite, kWhite},
        {P, square, {}, kRed, kRed}}},
      {10, {{P, {{50, 56}, {46, 64}, {54, 64}}, {}, kWhite, kWhite}, {P, up, {}, kRed, kRed}}},
      {11, {{P, bowTie, {}, kRed, kRed}}},
      {12, {{P, {{50, 64}, {46, 56}, {54, 56}}, {}, kWhite, kWhite}, {P, down, {}, kRed, kRed}}},
      {13, {{P, hourglass, {}, kRed, kRed}}},
      {14, {{P, diamond, {}, kRed, kRed}, {L, {{51, 63}, {54, 60}}, {}, kWhite, std::nullopt}}},
      {15,
       {{L, {{47, 57}, {53, 63}}, {}, kRed, std::nullopt},
        {L, {{53, 57}, {47, 63}}, {}, kRed, std::nullopt}}},
      {-3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("symbol " + std::to_string(c.no));
    expectShapes(draw(c.no), c.shapes);
  }
}

TEST(DrawSymbol, NumbersAboveFifteenWrap) {
  expectShapes(draw(16), draw(1));
  expectShapes(draw(30), draw(15));
  expectShapes(draw(31), draw(1));
}

TEST(DrawSymbol, PrinterScale) {
  // At 6.25: half-size round(18.75) = 19, halo round(6.25) = 6, pens trunc(6.25) - 1 = 5 wide.
  FakeCanvas canvas;
  DrawSymbol(canvas, {500, 600}, 9, 2, 6.25);
  const auto polygons = canvas.Of(Kind::Polygon);
  ASSERT_EQ(polygons.size(), 2u);
  EXPECT_EQ(polygons[0].points[0], (Point{475, 575}));  // 19 + 6
  EXPECT_EQ(polygons[1].points[0], (Point{481, 581}));
  for (const CanvasCall& p : polygons) EXPECT_EQ(p.pen, (PenSpec{PenStyle::Solid, 5}));
}

}  // namespace
}  // namespace pvo::plot
