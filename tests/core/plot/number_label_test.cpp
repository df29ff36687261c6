#include "core/plot/number_label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pvo::plot {
namespace {

// A fixed-pitch fake font: every character is size / 2 wide, every text size + 2 high.
TextExtent fakeMeasure(std::string_view text, std::int32_t size) {
  return {static_cast<std::int32_t>(text.size()) * (size / 2), size + 2};
}

LabelState xStart() {
  return {{-1000, 0}, 0};
}

TEST(TextBoxAt, AlignmentCodesPlaceTheWidenedBox) {
  const TextExtent e{20, 14};  // box 24 x 14
  const struct {
    int h, v;
    Rect expected;
  } cases[] = {{1, 1, {100, 50, 124, 64}}, {2, 3, {88, 36, 112, 50}}, {3, 2, {76, 43, 100, 57}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.h) + "," + std::to_string(c.v));
    EXPECT_EQ(TextBoxAt(100, 50, e, c.h, c.v), c.expected);
  }
}

TEST(SplitPowerOfTen, MantissaAndExponentRules) {
  const struct {
    const char* text;
    const char* mantissa;
    bool times;
    const char* exponent;
  } cases[] = {
      {"1.00E+03", "1.00", true, "3"},   {"1E+03", "", false, "3"},
      {"-1E-02", "-", false, "-2"},      {"2.5E+12", "2.5", true, "12"},
      {"-3.0E-12", "-3.0", true, "-12"}, {"1.0E+123", "1.0", true, "123"},
      {"1E-123", "", false, "-123"},     {"1E+00", "", false, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const PowerOfTen p = SplitPowerOfTen(c.text);
    EXPECT_EQ(p.Mantissa, c.mantissa);
    EXPECT_EQ(p.Times, c.times);
    EXPECT_EQ(p.Exponent, c.exponent);
  }
}

TEST(SmallLabelSize, TwoLessUpTo15ThenTwoThirds) {
  EXPECT_EQ(SmallLabelSize(12), 10);
  EXPECT_EQ(SmallLabelSize(15), 13);
  EXPECT_EQ(SmallLabelSize(16), 10);
  EXPECT_EQ(SmallLabelSize(24), 16);
  EXPECT_EQ(SmallLabelSize(20), 13);
}

TEST(DrawNumberLabel, PowerOfTenXLabelWithMantissa) {
  // Axis size 12: characters 6 wide, "10" 12 x 14; small size 10: characters 5 wide, 12 high.
  // w = wm 24 ("1.00") + w10 12 + we 6 ("3" measured in the axis font) + wx 6 = 48.
  LabelState s = xStart();
  const LabelLayout l =
      DrawNumberLabel(LabelKind::X, 300, 440, "1.00E+03", 12, 1.0, fakeMeasure, s);
  ASSERT_TRUE(l.Drawn);
  EXPECT_EQ(l.Width, 48);
  const std::vector<LabelPiece> expected{
      {"1.00", 12, {276, 440}, 1, 3},  // x0 = 300 - 48 / 2
      {"x", 10, {300, 439}, 1, 3},     // y - 12 / 10
      {"10", 12, {305, 440}, 1, 3},    // after the small "x" (5 wide)
      {"3", 10, {317, 436}, 1, 3},     // x + w10; y - (3 * 14) / 8 + round(1)
  };
  EXPECT_EQ(l.Pieces, expected);
  EXPECT_EQ(s.LastLabelPoint, (Point{317, 436}));
  EXPECT_EQ(s.MaxYAxisWidth, 0);
}

TEST(DrawNumberLabel, PowerOfTenWithoutMantissaAndNegative) {
  LabelState s = xStart();
  LabelLayout l = DrawNumberLabel(LabelKind::X, 300, 440, "1E+03", 12, 1.0, fakeMeasure, s);
  EXPECT_EQ(l.Width, 18);
  EXPECT_EQ(l.Pieces,
            (std::vector<LabelPiece>{{"10", 12, {291, 440}, 1, 3}, {"3", 10, {303, 436}, 1, 3}}));

  // Left Y axis: right-aligned at x, centred on y; the width counts for MaxYAxisWidth.
  s = {{97, 200}, 25};
  l = DrawNumberLabel(LabelKind::LeftY, 97, 200, "-1E-02", 12, 1.0, fakeMeasure, s);
  EXPECT_EQ(l.Width, 30);  // "-" 6 + "10" 12 + "-2" 12
  EXPECT_EQ(l.Pieces, (std::vector<LabelPiece>{{"-", 12, {67, 200}, 1, 2},
                                               {"10", 12, {73, 200}, 1, 2},
                                               {"-2", 10, {85, 196}, 1, 2}}));
  EXPECT_EQ(s.MaxYAxisWidth, 30);
  EXPECT_EQ(s.LastLabelPoint, (Point{85, 196}));

  // Right Y axis starts at x; printing at scale 6.25 raises the exponent less (round 6).
  s = {{0, -100}, 7};
  l = DrawNumberLabel(LabelKind::RightY, 603, 200, "1E+03", 12, 6.25, fakeMeasure, s);
  EXPECT_EQ(l.Pieces,
            (std::vector<LabelPiece>{{"10", 12, {603, 200}, 1, 2}, {"3", 10, {615, 201}, 1, 2}}));
  EXPECT_EQ(s.MaxYAxisWidth, 7);
}

TEST(DrawNumberLabel, PlainLabels) {
  LabelState s = {{97, 200}, 40};
  LabelLayout l = DrawNumberLabel(LabelKind::LeftY, 97, 200, "12.5", 12, 1.0, fakeMeasure, s);
  EXPECT_EQ(l.Pieces, (std::vector<LabelPiece>{{"12.5", 12, {97, 200}, 3, 2}}));
  EXPECT_EQ(s.MaxYAxisWidth, 40);  // 24 is narrower
  EXPECT_EQ(s.LastLabelPoint, (Point{121, 200}));
  l = DrawNumberLabel(LabelKind::LeftY, 97, 160, "-1234.5678", 12, 1.0, fakeMeasure, s);
  EXPECT_EQ(s.MaxYAxisWidth, 60);
  l = DrawNumberLabel(LabelKind::RightY, 603, 200, "7", 12, 1.0, fakeMeasure, s);
  EXPECT_EQ(l.Pieces, (std::vector<LabelPiece>{{"7", 12, {603, 200}, 1, 2}}));
  EXPECT_EQ(s.MaxYAxisWidth, 60);
}

TEST(DrawNumberLabel, CrowdedXLabelsAreSkipped) {
  // Plain labels: a label is skipped when its centre lies left of where the previous one
  // left the pen (its centre plus its width).
  LabelState s = xStart();
  const struct {
    std::int32_t x;
    bool drawn;
    std::int32_t penAfter;
  } plain[] = {{100, true, 118}, {110, false, 118}, {118, true, 136}, {150, true, 168}};
  for (const auto& c : plain) {
    SCOPED_TRACE(c.x);
    const LabelLayout l = DrawNumberLabel(LabelKind::X, c.x, 440, "0.0", 12, 1.0, fakeMeasure, s);
    EXPECT_EQ(l.Drawn, c.drawn);
    EXPECT_EQ(l.Pieces.empty(), !c.drawn);
    EXPECT_EQ(s.LastLabelPoint.X, c.penAfter);
  }

  // Power-of-ten labels (w 48): skipped when the left end lies less than w / 2 right of the
  // previous exponent's start.
  s = xStart();
  DrawNumberLabel(LabelKind::X, 300, 440, "1.00E+03", 12, 1.0, fakeMeasure, s);  // pen x 317
  EXPECT_FALSE(DrawNumberLabel(LabelKind::X, 364, 440, "2.00E+03", 12, 1.0, fakeMeasure, s).Drawn);
  EXPECT_EQ(s.LastLabelPoint.X, 317);
  // x0 = 365 - 24 = 341, 341 - 317 = 24: not less than 24.
  EXPECT_TRUE(DrawNumberLabel(LabelKind::X, 365, 440, "2.00E+03", 12, 1.0, fakeMeasure, s).Drawn);

  // A pen position at or left of 0 never skips (the start value is -1000).
  s = {{0, 0}, 0};
  EXPECT_TRUE(DrawNumberLabel(LabelKind::X, -50, 440, "0.0", 12, 1.0, fakeMeasure, s).Drawn);
}

TEST(YLabelWanted, DistanceOrClipboard) {
  const LabelState s{{97, 200}, 0};
  EXPECT_FALSE(YLabelWanted(210, s, 10, false));
  EXPECT_TRUE(YLabelWanted(211, s, 10, false));
  EXPECT_TRUE(YLabelWanted(189, s, 10, false));
  EXPECT_FALSE(YLabelWanted(220, s, 20, false));
  EXPECT_TRUE(YLabelWanted(200, s, 20, true));
  EXPECT_TRUE(YLabelWanted(300, LabelState{{0, -100}, 0}, 10, false));
}

}  // namespace
}  // namespace pvo::plot
