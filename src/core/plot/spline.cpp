/*
 * Fits an interpolating cubic spline through a curve's points and samples it into device points.
 * SplineFit solves a tridiagonal system over the knots and leaves per-knot coefficients B, C and
 * D. SplineEval finds the knot interval by bisection and evaluates that interval's cubic.
 * SplineCurvePoints moves the data to axis units, taking log10 on log axes. It then fits the
 * spline, evaluates kSplinePoints evenly spaced samples from the first to the last X, and maps
 * them into the plot rectangle.
 */
#include "core/plot/spline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/plot/axis.h"

namespace pvo::plot {

namespace {

// Rounds half to even, so 2.5 gives 2. NaN gives 0, and values beyond int32 are clamped to its
// bounds.
std::int32_t toDevice(long double v) {
  const long double r = roundHalfEven(v);
  if (std::isnan(r)) return 0;
  return static_cast<std::int32_t>(std::clamp<long double>(
      r, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// On a log axis the spline runs in log10 units, so it bends the way the plotted points lie.
long double axisValue(bool log, long double v) {
  return log ? plotLog10(v) : v;
}

}  // namespace

Spline SplineFit(std::vector<long double> x, std::vector<long double> y) {
  const std::size_t n = std::min(x.size(), y.size());
  x.resize(n);
  y.resize(n);
  // Bisection in SplineEval needs X ascending. When the first two X values descend, both lists are
  // reversed as a whole.
  if (n >= 2 && x[0] > x[1]) {
    std::reverse(x.begin(), x.end());
    std::reverse(y.begin(), y.end());
  }
  Spline s;
  s.B.assign(n, 0);
  s.C.assign(n, 0);
  s.D.assign(n, 0);
  auto& b = s.B;
  auto& c = s.C;
  auto& d = s.D;
  if (n >= 3) {
    // Indices below are 0-based; the routine's i is i + 1 here.
    const std::size_t nm1 = n - 1;
    // Before elimination, d holds the interval widths and b the diagonal 2(d[i-1] + d[i]). c first
    // holds slopes, then the differences of neighbouring slopes.
    d[0] = x[1] - x[0];
    c[1] = (y[1] - y[0]) / d[0];
    for (std::size_t i = 1; i < nm1; ++i) {
      d[i] = x[i + 1] - x[i];
      b[i] = 2 * (d[i - 1] + d[i]);
      c[i + 1] = (y[i + 1] - y[i]) / d[i];
      c[i] = c[i + 1] - c[i];
    }
    // End conditions: third derivatives at the ends from divided differences.
    b[0] = -d[0];
    b[nm1] = -d[n - 2];
    c[0] = 0;
    c[nm1] = 0;
    // With exactly 3 points, the end terms stay zero.
    if (n > 3) {
      c[0] = c[2] / (x[3] - x[1]) - c[1] / (x[2] - x[0]);
      c[nm1] = c[n - 2] / (x[nm1] - x[n - 3]) - c[n - 3] / (x[n - 2] - x[n - 4]);
      c[0] = c[0] * (d[0] * d[0]) / (x[3] - x[0]);
      c[nm1] = -c[nm1] * (d[n - 2] * d[n - 2]) / (x[nm1] - x[n - 4]);
    }
    // Forward elimination.
    for (std::size_t i = 1; i < n; ++i) {
      const long double t = d[i - 1] / b[i - 1];
      b[i] = b[i] - t * d[i - 1];
      c[i] = c[i] - t * c[i - 1];
    }
    // Back substitution.
    c[nm1] = c[nm1] / b[nm1];
    for (std::size_t ib = 1; ib <= nm1; ++ib) {
      const std::size_t i = nm1 - ib;
      c[i] = (c[i] - d[i] * c[i + 1]) / b[i];
    }
    // The polynomial coefficients.
    b[nm1] = (y[nm1] - y[n - 2]) / d[n - 2] + d[n - 2] * (c[n - 2] + 2 * c[nm1]);
    for (std::size_t i = 0; i < nm1; ++i) {
      b[i] = (y[i + 1] - y[i]) / d[i] - d[i] * (c[i + 1] + 2 * c[i]);
      d[i] = (c[i + 1] - c[i]) / d[i];
      c[i] = 3 * c[i];
    }
    c[nm1] = 3 * c[nm1];
    d[nm1] = d[n - 2];
  } else if (n == 2) {
    b[0] = (y[1] - y[0]) / (x[1] - x[0]);
    b[1] = b[0];
  }
  s.X = std::move(x);
  s.Y = std::move(y);
  return s;
}

long double SplineEval(const Spline& spline, long double u) {
  const std::size_t n = spline.X.size();
  if (n == 0) return 0;
  // 1-based bisection as i = 1, j = n + 1; here i and j are 0-based.
  std::size_t i = 0;
  std::size_t j = n;
  // Ends with the largest i whose X[i] ≤ u, or 0 below X[0]. For X = {0, 1, 2, 3} and u = 1.5: k =
  // 2 sets j = 2, then k = 1 sets i = 1.
  while (j > i + 1) {
    const std::size_t k = (i + j) / 2;
    if (u < spline.X[k]) {
      j = k;
    } else {
      i = k;
    }
  }
  const long double dx = u - spline.X[i];
  return spline.Y[i] + dx * (spline.B[i] + dx * (spline.C[i] + dx * spline.D[i]));
}

std::vector<Point> SplineCurvePoints(const PlotInfoRec& curve, const TPlotWInfo& plot) {
  const bool logX = curve.LogLinear[kX];
  const bool logY = curve.LogLinear[kY];
  const std::size_t n = std::min(curve.XYData[kX].size(), curve.XYData[kY].size());
  // A curve without complete points yields no points.
  if (n == 0) return {};
  std::vector<long double> xs(n), ys(n);
  for (std::size_t i = 0; i < n; ++i) {
    xs[i] = axisValue(logX, curve.XYData[kX][i]);
    ys[i] = axisValue(logY, curve.XYData[kY][i]);
  }
  const Spline s = SplineFit(std::move(xs), std::move(ys));
  const long double xMin = axisValue(logX, curve.MinV[kX]);
  const long double xMax = axisValue(logX, curve.MaxV[kX]);
  const long double yMin = axisValue(logY, curve.MinV[kY]);
  const long double yMax = axisValue(logY, curve.MaxV[kY]);
  const long double x1 = s.X.front();
  const long double xN = s.X.back();
  std::vector<Point> points;
  points.reserve(kSplinePoints);
  for (int j = 1; j <= kSplinePoints; ++j) {
    // j = 1 gives x1 and j = kSplinePoints gives xN, with steps of (xN − x1)/(kSplinePoints − 1).
    const long double u = x1 + (xN - x1) * (j - 1) / (kSplinePoints - 1);
    const long double v = SplineEval(s, u);
    // Linear map from [xMin, xMax] to [H0, HMax]; with 0..10 onto 50..550, u = 5 lands at 300. A
    // zero span yields NaN or infinity, which toDevice turns into 0 or an int32 bound.
    const std::int32_t sx = toDevice((u - xMin) * (plot.HMax - plot.H0) / (xMax - xMin) + plot.H0);
    const std::int32_t sy = toDevice((v - yMin) / (yMax - yMin) * (plot.VMax - plot.V0) + plot.V0);
    points.push_back({sx, sy});
  }
  return points;
}

}  // namespace pvo::plot
