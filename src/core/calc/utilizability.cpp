#include "core/calc/utilizability.h"

#include <algorithm>
#include <cmath>

namespace pvo::calc {

UtilizabilityCurve utilizabilityCurve(const HourRadiation& hour, double cosDeclination) {
  const double kt = hour.clearness;
  UtilizabilityCurve c;
  c.xm = 1.85 + (0.169 * hour.flatRatio - 0.0696 * hour.cosSlope) / (kt * kt) -
         0.981 * kt / (cosDeclination * cosDeclination);
  c.g = c.xm == 2 ? 0 : (c.xm - 1) / (2 - c.xm);  // see excessFraction for X_m = 2
  c.meanLevel = hour.extraterrestrialHorizontal * kt * hour.totalRatio;
  return c;
}

namespace {

/// excessFraction, inlined where the load average evaluates it seven times: the seven are
/// independent, and their divisions and square roots can overlap.
inline double excessFractionOf(const UtilizabilityCurve& curve, double criticalLevel) {
  const double xc = criticalLevel / curve.meanLevel;
  if (xc < 0) return 1;
  if (xc >= curve.xm) return 0;
  const double a = 1 - xc / curve.xm;
  // At X_m = 2 the shape factor g is infinite; the curve tends to (1 - X_c/X_m)² from
  // either side, which is what the hour gets.
  if (curve.xm == 2) return a * a;
  const double g = curve.g;
  // The square is formed before it multiplies: the other grouping differs in the last bits,
  // and a purchase (1 - f_h) L near 0 magnifies that.
  return std::abs(std::abs(g) - std::sqrt(g * g + (1 + 2 * g) * (a * a)));
}

}  // namespace

double excessFraction(const UtilizabilityCurve& curve, double criticalLevel) {
  return excessFractionOf(curve, criticalLevel);
}

double loadAveragedExcessFraction(const UtilizabilityCurve& curve, double criticalLevel,
                                  double loadStdDevPercent) {
  const double at = excessFractionOf(curve, criticalLevel);
  if (loadStdDevPercent < 0) return at;
  constexpr double kWeights[] = {1.0 / 6, 1.0 / 6, 1.0 / 12};
  double phi = at / 6;
  for (int k = 1; k <= 3; ++k) {
    const double step = k * loadStdDevPercent / 300;
    phi += kWeights[k - 1] * (excessFractionOf(curve, criticalLevel * (1 + step)) +
                              excessFractionOf(curve, criticalLevel * (1 - step)));
  }
  // A weighted mean of fractions of at most 1 is at most 1; the weights' rounding could
  // otherwise leave 1 + 2e-16, a negative direct use of a large output.
  return std::min(phi, 1.0);
}

}  // namespace pvo::calc
