/*
 * Checks how plot settings become drawing values: pens and their widths at a drawing scale, line
 * numbers, colours, symbol numbers and symbol sizes. Every case expects a fixed number, so a
 * change to a rounding rule or a table entry fails a case.
 */
#include "core/plot/line_style.h"

#include <gtest/gtest.h>

namespace pvo::plot {
namespace {

TEST(PenOfType, WidthsFollowTheScale) {
  const struct {
    int type;
    double scale;
    PenSpec expected;
  } cases[] = {
      // Screen: every pen one pixel except the thick one (two).
      {1, 1.0, {PenStyle::Solid, 1}},
      {2, 1.0, {PenStyle::Dotted, 1}},
      {3, 1.0, {PenStyle::Solid, 2}},
      {3, 1.9, {PenStyle::Solid, 3}},  // trunc(3.8)
      {4, 1.9, {PenStyle::Dashed, 1}},
      {0, 1.0, {PenStyle::Unchanged, 1}},
      // Printing at 6.25: base width trunc(6.25) - 1 = 5, thick capped at 5.
      {1, 6.25, {PenStyle::Solid, 5}},
      {3, 6.25, {PenStyle::Solid, 5}},
      {5, 6.25, {PenStyle::DashDot, 5}},
      {7, 6.25, {PenStyle::DashDotDot, 5}},
      {6, 6.25, {PenStyle::Solid, 1}},  // grid lines stay one pixel
      {3, 2.0, {PenStyle::Solid, 4}},
      {1, 2.0, {PenStyle::Solid, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.scale));
    EXPECT_EQ(PenOfType(c.type, c.scale), c.expected);
  }
}

// Line numbers 2 and 3 swap places as pen types, and anything outside 1..4 has no pen.
TEST(CurvePenType, LineNumbersToPens) {
  EXPECT_EQ(CurvePenType(1), 1);
  EXPECT_EQ(CurvePenType(2), 3);  // thick
  EXPECT_EQ(CurvePenType(3), 2);  // dotted
  EXPECT_EQ(CurvePenType(4), 4);  // dashed
  EXPECT_EQ(CurvePenType(0), std::nullopt);
  EXPECT_EQ(CurvePenType(5), std::nullopt);
  EXPECT_EQ(CurvePenType(-1), std::nullopt);
}

TEST(PlotColor, TableAndFallback) {
  EXPECT_EQ(PlotColor(0), (Rgb{0, 0, 0}));
  EXPECT_EQ(PlotColor(3), (Rgb{0, 128, 0}));
  EXPECT_EQ(PlotColor(9), (Rgb{0, 255, 255}));
  EXPECT_EQ(PlotColor(14), (Rgb{192, 192, 192}));
  EXPECT_EQ(PlotColor(15), PlotColor(6));
  EXPECT_EQ(PlotColor(16), (Rgb{0, 0, 0}));
  EXPECT_EQ(PlotColor(-1), (Rgb{0, 0, 0}));
}

// Numbers above 15 cycle through 1..15, so 16 and 31 give 1 and 45 gives 15; zero and negatives
// give 0.
TEST(EffectiveSymbolNo, WrapsAboveFifteen) {
  const struct {
    int in, out;
  } cases[] = {{0, 0}, {-3, 0}, {1, 1}, {15, 15}, {16, 1}, {30, 15}, {31, 1}, {45, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(EffectiveSymbolNo(c.in), c.out);
  }
}

TEST(SymbolSizeAt, HalfSizeAndHalo) {
  EXPECT_EQ(SymbolSizeAt(1.0).Half, 3);
  EXPECT_EQ(SymbolSizeAt(1.0).Halo, 1);
  EXPECT_EQ(SymbolSizeAt(6.25).Half, 19);  // round(18.75)
  EXPECT_EQ(SymbolSizeAt(6.25).Halo, 6);
  EXPECT_EQ(SymbolSizeAt(2.5).Halo, 2);  // halves to even
  EXPECT_EQ(SymbolSizeAt(2.5).Half, 8);  // round(7.5)
}

}  // namespace
}  // namespace pvo::plot
