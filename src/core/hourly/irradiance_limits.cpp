#include "core/hourly/irradiance_limits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/hourly/hourly_sun.h"

namespace pvo::hourly {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;

// BSRN physically possible limits (Long and Dutton, table 1).
constexpr double kGlobalFactor = 1.5;
constexpr double kGlobalOffsetW = 100.0;
constexpr double kDiffuseFactor = 0.95;
constexpr double kDiffuseOffsetW = 50.0;
constexpr double kMu0Exponent = 1.2;
// BSRN comparison test of the diffuse ratio, where the global irradiance is large enough for
// the ratio to mean something.
constexpr double kDiffuseRatioLimit = 1.10;
constexpr double kDiffuseRatioMinGlobalW = 50.0;

// Hour angles sampled across the widened hour (every 7.5 minutes of its three hours).
constexpr int kSamples = 24;

// The largest cosine of the zenith angle over the hour ending at clock time `hour` widened by
// an hour on each side (0 when the sun stays down).
double largestMu0(const SunSite& site, const SunDay& day, int hour) {
  const double correctionH = site.longitudeCorrectionH + day.equationOfTimeMin / 60.0;
  const double start = (hour - 2 + correctionH - 12.0) * 15.0 * kDeg;
  const double end = start + 45.0 * kDeg;
  double best = 0;
  for (int k = 0; k <= kSamples; ++k) {
    const double omega = start + (end - start) * k / kSamples;
    best = std::max(best, sunAt(site, day, omega).cosZenith);
  }
  // Solar noon inside the span gives the largest value of all.
  const double turn = 2 * kPi * std::round(0.5 * (start + end) / (2 * kPi));
  if (start - turn <= 0 && 0 <= end - turn) best = std::max(best, sunAt(site, day, 0).cosZenith);
  return best;
}

}  // namespace

ImpossibleIrradiance findImpossibleIrradiance(const EpwYear& year) {
  ImpossibleIrradiance counts;
  const SunSite site = makeSunSite(year.location);
  for (const EpwHour& h : year.hours) {
    const SunDay day = spencerDay(dayOfYear(h.month, h.day));
    const double sa = extraterrestrialNormal(day);
    const double mu0 = largestMu0(site, day, h.hour);
    bool impossible = false;
    const auto count = [&](bool fault, int& counter) {
      if (!fault) return;
      ++counter;
      impossible = true;
    };
    if (mu0 <= 0) {
      count(
          h.ghiWh > kNightToleranceWh || h.dniWh > kNightToleranceWh || h.dhiWh > kNightToleranceWh,
          counts.atNight);
    } else {
      const double m = std::pow(mu0, kMu0Exponent);
      count(h.ghiWh > kGlobalFactor * sa * m + kGlobalOffsetW, counts.globalAboveLimit);
      count(h.dhiWh > kDiffuseFactor * sa * m + kDiffuseOffsetW, counts.diffuseAboveLimit);
    }
    count(h.dniWh > sa, counts.directAboveSun);
    count(h.ghiWh > kDiffuseRatioMinGlobalW && h.dhiWh > kDiffuseRatioLimit * h.ghiWh,
          counts.diffuseAboveGlobal);
    if (impossible) ++counts.hours;
  }
  return counts;
}

std::string describeImpossibleIrradiance(const ImpossibleIrradiance& c, int hours) {
  if (c.hours == 0) return "";
  std::string kinds;
  const auto add = [&](int n, const char* what) {
    if (n == 0) return;
    kinds += (kinds.empty() ? "" : ", ") + std::to_string(n) + " " + what;
  };
  add(c.globalAboveLimit, "with global above what the sun can give");
  add(c.diffuseAboveLimit, "with diffuse above what the sky can give");
  add(c.directAboveSun, "with direct normal above the extraterrestrial irradiance");
  add(c.atNight, "with irradiance while the sun is down");
  add(c.diffuseAboveGlobal, "with diffuse above global");
  return std::to_string(c.hours) + " of " + std::to_string(hours) +
         " hours hold irradiance no sky can give (" + kinds + "); they are simulated as they stand";
}

}  // namespace pvo::hourly
