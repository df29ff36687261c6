#pragma once
// Irradiance no sky can give. A weather year whose hours hold more global, direct or diffuse
// irradiance than the sun can deliver at that hour, irradiance while the sun is down, or more
// diffuse than global irradiance, would give an hourly simulation of a year that cannot
// happen; the hourly check counts such hours and says so, and refuses a year where most hours
// are impossible (RunHourlyCheck).
//
// The limits are the "physically possible" limits of the Baseline Surface Radiation Network's
// quality control: C. N. Long and E. G. Dutton, "BSRN Global Network recommended QC tests,
// V2.0", BSRN Technical Report (2010), table 1, with Sa the solar constant at the Earth-Sun
// distance of the day and mu0 the cosine of the solar zenith angle:
//   global      GHI <= 1.5 Sa mu0^1.2 + 100 W/m²
//   diffuse     DHI <= 0.95 Sa mu0^1.2 + 50 W/m²
//   direct      DNI <= Sa
// and the more lenient bound of its comparison test of the diffuse ratio (1.05 for zenith
// angles below 75°, 1.10 above): DHI / GHI < 1.10 where GHI > 50 W/m².
// An hour of an EPW file holds the energy of the hour (Wh/m², its mean irradiance in W/m²),
// which cannot exceed the largest instantaneous limit within the hour; mu0 is therefore taken
// at its largest over the hour. Time stamps of measured years are often an hour off (the check
// finds and corrects such months), so the hour is widened by an hour on each side before the
// largest mu0 is taken, and "night" is an hour whose widened span has the sun below the
// horizon throughout. At night more than kNightToleranceWh of any component counts.
//
// What this does not find: values that are possible but wrong (a sensor in shade, a clear hour
// recorded as cloudy), which no limit of this kind can tell from real weather.

#include <string>

#include "core/hourly/hourly_check.h"

namespace pvo::hourly {

/// Irradiance of an hour whose widened span has the sun down throughout that is still taken as
/// twilight and sensor offset rather than a fault [Wh/m²].
inline constexpr double kNightToleranceWh = 10.0;

/// Hours of a year outside the limits, by kind (an hour may count under several kinds).
struct ImpossibleIrradiance {
  int globalAboveLimit = 0;    // GHI above 1.5 Sa mu0^1.2 + 100
  int diffuseAboveLimit = 0;   // DHI above 0.95 Sa mu0^1.2 + 50
  int directAboveSun = 0;      // DNI above Sa
  int atNight = 0;             // any component above kNightToleranceWh with the sun down
  int diffuseAboveGlobal = 0;  // DHI above 1.10 GHI where GHI > 50
  int hours = 0;               // hours with at least one of the above
};

/// Counts the hours of `year` outside the limits.
ImpossibleIrradiance findImpossibleIrradiance(const EpwYear& year);

/// One sentence naming the counts, for the year's notes ("" when no hour is impossible).
std::string describeImpossibleIrradiance(const ImpossibleIrradiance& counts, int hours);

}  // namespace pvo::hourly
