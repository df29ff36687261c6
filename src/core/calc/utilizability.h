#pragma once
// Hourly utilizability: the fraction of an hour's array output, over the days of a month, that
// exceeds a critical level, and its average over a spread of load levels.
//
// Reference: Clark, Klein and Beckman, "Algorithm for evaluating the hourly radiation
// utilizability function", J. Solar Energy Engineering 105 (1983): the curve
// phi = | |g| - sqrt(g² + (1 + 2g)(1 - X_c/X_m)²) | with g = (X_m - 1) / (2 - X_m).

#include "core/calc/solar.h"

namespace pvo::calc {

/// The utilizability curve of one sunlit hour.
struct UtilizabilityCurve {
  double xm = 0;         // X_m: critical ratio above which nothing is utilizable [-]
  double g = 0;          // shape factor (X_m - 1) / (2 - X_m); unused when X_m = 2
  double meanLevel = 0;  // I_0h k_t R: the month's mean irradiance on the array [W/m²]
};

/// The curve of a sunlit hour (clearness > 0, totalRatio != 0) in a month of declination with
/// cosine cosDeclination.
UtilizabilityCurve utilizabilityCurve(const HourRadiation& hour, double cosDeclination);

/// Fraction of the hour's output above the critical irradiance `criticalLevel` [W/m²]:
/// 1 for a negative level, 0 from X_m on. At X_m = 2 exactly, where g is unbounded, the
/// curve's limit (1 - X_c/X_m)² is used.
double excessFraction(const UtilizabilityCurve& curve, double criticalLevel);

/// The excess fraction averaged over seven equally spaced load levels from
/// L (1 - sigma/100) to L (1 + sigma/100) with trapezoid weights (1/12, 1/6, 1/6, 1/6, 1/6,
/// 1/6, 1/12); sigma = "% standard deviation of load" [%]. A negative sigma skips the
/// averaging.
double loadAveragedExcessFraction(const UtilizabilityCurve& curve, double criticalLevel,
                                  double loadStdDevPercent);

}  // namespace pvo::calc
