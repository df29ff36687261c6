#pragma once
// The sun of an hour, and the irradiance it puts on the array.
//
// The hourly simulation takes each hour's sun from the solar position algorithm for the
// record's own date (epw_sun.h). The day-of-year sun here is the simpler account: Spencer
// (1971) series in the day angle B = 2 pi (n - 1) / 365 for the declination, the equation of
// time and the eccentricity correction; solar time from the standard clock time, the site's
// longitude and time zone (Duffie and Beckman, "Solar Engineering of Thermal Processes",
// sections 1.4 to 1.6), good to some 0.5° in direction. The average-day test years use its
// sunset hour angle for the shape of the day. An hour of a weather file holds the energy
// received from the start to the end of the hour; the sun is placed at the middle of the hour,
// or, in the sunrise and sunset hours, at the middle of the part of the hour in which it is
// above the horizon, so that the beam of those hours lands on the array at a sensible angle
// rather than being lost.
//
// The hourly geometry works with the exact pi of <numbers> and exact degree conversion: it is
// an independent account of the year. The array surface itself (orientation of the tracking
// kinds, the CPC acceptance test, the incidence-angle modifiers) is the calculation module's.
//
// Transposition to the array plane: beam DNI cos(theta) (times the CPC acceptance), ground
// reflected rho GHI (1 - cos beta) / 2, and sky diffuse either isotropic, DHI (1 + cos beta) / 2,
// or by the Perez et al. (1990) model: R. Perez, P. Ineichen, R. Seals, J. Michalsky and
// R. Stewart, "Modeling daylight availability and irradiance components from direct and global
// irradiance", Solar Energy 44(5), 271-289 (1990), with the coefficients of its table for all
// sites together.

#include <array>

#include "core/calc/solar.h"
#include "core/weather/epw_import.h"

namespace pvo::hourly {

/// Day of the year 1..365 of a date in a non-leap year.
int dayOfYear(int month, int day);

/// The sun's daily terms after Spencer (1971).
struct SunDay {
  double declinationRad = 0;
  double equationOfTimeMin = 0;  // apparent solar time minus mean solar time [min]
  double eccentricity = 1;       // (r0 / r)² [-]
};
SunDay spencerDay(int dayOfYear);

/// The site terms of the sun's position.
struct SunSite {
  double latitudeRad = 0;
  double sinLatitude = 0;
  double cosLatitude = 1;
  double longitudeCorrectionH = 0;  // 4 min per degree of (longitude - 15 x time zone) [h]
};
SunSite makeSunSite(const weather::EpwLocation& location);

/// Sunset hour angle omega_s [rad]: 0 when the sun stays down all day, pi when it stays up.
double sunsetHourAngle(const SunSite& site, const SunDay& day);

/// The sun of one hour.
struct HourSun {
  bool up = false;            // some part of the hour has the sun above the horizon
  double sunlitFraction = 0;  // that part [-]
  double hourAngleRad = 0;    // where the sun is placed [rad], solar noon = 0
  double zenithRad = 0;
  double cosZenith = 0;
  double sinZenith = 0;
  double azimuthRad = 0;  // south = 0, west positive
};

/// The sun of the hour ending at standard clock time `hour` (1..24), its time stamps moved by
/// `shiftH` hours (the sun of stamp t is looked up at t + shiftH).
HourSun hourSun(const SunSite& site, const SunDay& day, int hour, double shiftH);

/// The sun's position at hour angle omega [rad] (for tests and the hour's sun).
HourSun sunAt(const SunSite& site, const SunDay& day, double omegaRad);

/// Irradiance on the array's aperture plane [W/m², or Wh/m² over the hour].
struct PlaneIrradiance {
  double beam = 0;    // DNI cos(theta) F
  double sky = 0;     // sky diffuse
  double ground = 0;  // ground reflected
  double cosIncidence = 0;
  double cosSlope = 1;
  double total() const { return beam + sky + ground; }
};

/// Perez (1990) sky diffuse on a plane of slope beta with the given cos(theta); `dni`, `dhi`
/// in W/m², `extraterrestrialNormal` in W/m². A sky without diffuse gives 0.
double perezSkyDiffuse(double dhi, double dni, double zenithRad, double cosIncidence,
                       double cosSlope, double extraterrestrialNormal);

enum class SkyModel;  // hourly_check.h

/// The hour's irradiance on the array surface for the sun `sun`.
PlaneIrradiance transpose(const calc::ArraySurface& surface, const HourSun& sun, double dni,
                          double dhi, double ghi, double albedo, SkyModel sky,
                          double extraterrestrialNormal);

/// Extraterrestrial normal irradiance [W/m²] of a day: 1367 W/m² x the eccentricity.
double extraterrestrialNormal(const SunDay& day);

}  // namespace pvo::hourly
