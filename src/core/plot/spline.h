#pragma once
// The smoothing spline of a plot curve: an interpolating cubic spline whose end conditions
// give the spline at each end the third derivative of the cubic through the four end points
// (Forsythe, Malcolm and Moler, Computer Methods for Mathematical Computations, 1977,
// routines SPLINE and SEVAL), and the sixty points that draw it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/model/plot_records.h"

namespace pvo::plot {

/// The spline through (X[i], Y[i]): on [X[i], X[i+1]] its value at u is
/// Y[i] + dx (B[i] + dx (C[i] + dx D[i])) with dx = u - X[i]; the last coefficients extend
/// the last interval. X increases.
struct Spline {
  std::vector<long double> X, Y, B, C, D;
};

/// Fits the spline. Three points use the end conditions of that case (the interior cubic);
/// two points give the straight line (B the slope, C = D = 0); one point a constant.
/// When the first X exceeds the second the points are taken in reverse order so that X
/// increases.
Spline SplineFit(std::vector<long double> x, std::vector<long double> y);

/// The spline's value at u, the interval found by bisection (u below the first X uses the
/// first interval, above the last X the last one).
long double SplineEval(const Spline& spline, long double u);

/// Number of points a smoothed curve is drawn with.
inline constexpr int kSplinePoints = 60;
/// A curve of more points than this is drawn with straight segments even when smoothing is
/// on: sixty evaluation points would miss some of its own points.
inline constexpr std::size_t kMaxSmoothedPoints = 60;

/// The device points of a smoothed curve: the spline through the curve's points (their common
/// logarithms on a logarithmic axis), evaluated at 60 evenly spaced X from the first point to
/// the last and mapped linearly with the axis limits (logarithms on logarithmic axes):
///   sx = round((u - Xmin) * (HMax - H0) / (Xmax - Xmin) + H0),
///   sy = round((v - Ymin) / (Ymax - Ymin) * (VMax - V0) + V0).
/// No clamp to the device range, only to the range of a 32-bit coordinate. Empty for a
/// curve without points.
std::vector<Point> SplineCurvePoints(const PlotInfoRec& curve, const TPlotWInfo& plot);

}  // namespace pvo::plot
