#include "core/plot/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pvo::plot {
namespace {

using Values = std::vector<long double>;

double at(const Spline& s, long double u) {
  return static_cast<double>(SplineEval(s, u));
}

TEST(SplineFit, TwoPointsGiveTheStraightLine) {
  const Spline s = SplineFit({1, 3}, {2, 8});
  ASSERT_EQ(s.B.size(), 2U);
  EXPECT_EQ(s.B[0], 3.0L);
  EXPECT_EQ(s.B[1], 3.0L);
  EXPECT_EQ(s.C[0], 0.0L);
  EXPECT_EQ(s.D[0], 0.0L);
  EXPECT_DOUBLE_EQ(at(s, 2), 5.0);
  EXPECT_DOUBLE_EQ(at(s, 4), 11.0);  // beyond the last point: the last interval extends
  EXPECT_DOUBLE_EQ(at(s, 0), -1.0);
}

TEST(SplineFit, ThreePointsReproduceTheParabola) {
  // With three points the end conditions make the spline the parabola through them.
  const Spline s = SplineFit({0, 1, 2}, {0, 1, 4});
  EXPECT_NEAR(at(s, 0.5L), 0.25, 1e-15);
  EXPECT_NEAR(at(s, 1.5L), 2.25, 1e-15);
}

TEST(SplineFit, EndConditionsReproduceACubic) {
  // The end conditions match the third derivative of the cubic through the four end points,
  // so data from a cubic give that cubic: y = x^3 - 2x + 1, y' = 3x^2 - 2, y'' / 2 = 3x.
  Values x{0, 1, 2, 3, 4, 5};
  Values y;
  for (const long double v : x) y.push_back(v * v * v - 2 * v + 1);
  const Spline s = SplineFit(x, y);
  EXPECT_NEAR(at(s, 2.5L), 11.625, 1e-14);
  EXPECT_NEAR(at(s, 0.25L), 0.515625, 1e-14);
  EXPECT_NEAR(static_cast<double>(s.B[0]), -2.0, 1e-14);
  EXPECT_NEAR(static_cast<double>(s.B[2]), 10.0, 1e-14);
  EXPECT_NEAR(static_cast<double>(s.C[3]), 9.0, 1e-14);
  EXPECT_NEAR(static_cast<double>(s.D[1]), 1.0, 1e-14);
  EXPECT_NEAR(static_cast<double>(s.D[5]), 1.0, 1e-14);

  // Uneven spacing (four points, the smallest case with these end conditions).
  const Spline u = SplineFit({0, 0.5L, 2, 3}, {1, 0.125L, 5, 22});
  EXPECT_NEAR(at(u, 1), 0.0, 1e-14);
  EXPECT_NEAR(at(u, 2.75L), 2.75 * 2.75 * 2.75 - 5.5 + 1, 1e-13);
}

TEST(SplineFit, DecreasingXIsReversed) {
  const Spline up = SplineFit({0, 1, 2, 4}, {1, 3, 2, 5});
  const Spline down = SplineFit({4, 2, 1, 0}, {5, 2, 3, 1});
  EXPECT_EQ(down.X, (Values{0, 1, 2, 4}));
  for (const long double u : {0.0L, 0.3L, 1.5L, 3.9L})
    EXPECT_EQ(SplineEval(up, u), SplineEval(down, u));
}

TEST(SplineFit, OnePointIsAConstant) {
  const Spline s = SplineFit({2}, {7});
  EXPECT_EQ(at(s, 2), 7.0);
  EXPECT_EQ(at(s, 5), 7.0);
}

TEST(SplineCurvePoints, SixtyPointsMappedWithoutClamping) {
  PlotInfoRec curve;
  curve.XYData = {std::vector<double>{0, 10}, std::vector<double>{0, 10}};
  curve.MinV = {0, 0};
  curve.MaxV = {10, 10};
  TPlotWInfo plot;
  plot.H0 = 100;
  plot.HMax = 600;
  plot.V0 = 400;
  plot.VMax = 50;
  const std::vector<Point> pts = SplineCurvePoints(curve, plot);
  ASSERT_EQ(pts.size(), 60U);
  EXPECT_EQ(pts.front(), (Point{100, 400}));
  EXPECT_EQ(pts.back(), (Point{600, 50}));
  // j = 30: u = 10 * 29 / 59 = 4.91525; sx = round(345.76) = 346,
  // sy = round(4.91525 / 10 * -350 + 400) = round(227.97) = 228.
  EXPECT_EQ(pts[29], (Point{346, 228}));

  // Axis limits inside the data: points leave the plot rectangle, unclamped.
  curve.XYData = {std::vector<double>{0, 1000}, std::vector<double>{0, 1000}};
  const std::vector<Point> far = SplineCurvePoints(curve, plot);
  EXPECT_EQ(far.back(), (Point{50100, -34600}));
}

TEST(SplineCurvePoints, LogarithmicAxesFitInLogSpace) {
  // y = 1, 2, 3 at x = 1, 10, 100 is a straight line in log10 x: the smoothed curve is the
  // straight line from (100, 300) to (600, 100) on a 1..100 log X axis and a 0..4 Y axis.
  PlotInfoRec curve;
  curve.XYData = {std::vector<double>{1, 10, 100}, std::vector<double>{1, 2, 3}};
  curve.LogLinear = {true, false};
  curve.MinV = {1, 0};
  curve.MaxV = {100, 4};
  TPlotWInfo plot;
  plot.H0 = 100;
  plot.HMax = 600;
  plot.V0 = 400;
  plot.VMax = 0;
  const std::vector<Point> pts = SplineCurvePoints(curve, plot);
  ASSERT_EQ(pts.size(), 60U);
  EXPECT_EQ(pts.front(), (Point{100, 300}));
  EXPECT_EQ(pts.back(), (Point{600, 100}));
  for (const Point& p : pts) EXPECT_NEAR(p.Y, 300 - (p.X - 100) * 200.0 / 500.0, 1.0);
}

}  // namespace
}  // namespace pvo::plot
