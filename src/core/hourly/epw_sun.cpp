#include "core/hourly/epw_sun.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pvo::hourly {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;
constexpr double kSolarConstantW = 1367.0;  // [W/m²], as the Spencer account uses
// The sun's hour angle runs 15° an hour of solar time; over one hour of clock time it differs
// from that by the equation of time's change, under 0.006°, which the sunlit part ignores.
constexpr double kHourAngleRateDeg = 15.0;

/// `x` [degrees] in -180..180.
double limit180(double x) {
  x = std::fmod(x, 360.0);
  if (x > 180) x -= 360;
  if (x < -180) x += 360;
  return x;
}

SolarPosition positionAt(const EpwSunSite& site, EpwSunCursor& cursor, double jd, double deltaT) {
  const double day = std::floor(jd - 0.5) + 0.5;  // 0 h UT of the instant's day
  if (!cursor.valid) {
    cursor.nodes = sunDayNodes(day, deltaT);
    cursor.valid = true;
  } else if (day == cursor.nodes.julianDayAt0 + 1) {
    cursor.nodes = nextDayNodes(cursor.nodes);
  } else if (day != cursor.nodes.julianDayAt0) {
    cursor.nodes = sunDayNodes(day, deltaT);
  }
  // The nodes stand at 0 h TT whatever ΔT is: a month's ΔT only moves the instant among them.
  cursor.nodes.deltaTS = deltaT;
  return interpolatedSolarPosition(cursor.nodes, jd, site.site);
}

}  // namespace

EpwSunSite makeEpwSunSite(const weather::EpwLocation& location) {
  EpwSunSite s;
  s.site.latitudeDeg = location.latitudeDeg;
  s.site.longitudeDeg = location.longitudeDeg;
  s.site.elevationM = location.elevationM;
  // Refraction for the standard atmosphere at the site's elevation (ICAO: 1013.25 mbar at sea
  // level, 15 °C less 6.5 K a kilometre); the hour's own pressure and temperature would move
  // the sun by under 0.01° more at 5° elevation.
  s.site.pressureMbar = 1013.25 * std::pow(1 - 2.25577e-5 * location.elevationM, 5.25588);
  s.site.temperatureC = 15 - 0.0065 * location.elevationM;
  s.timeZoneH = location.timeZoneH;
  s.latitudeRad = location.latitudeDeg * kDeg;
  return s;
}

EpwHourSun epwHourSun(const EpwSunSite& site, EpwSunCursor& cursor, int year, int month, int day,
                      int hour, double shiftH) {
  if (year < 1 || year > 9999) year = 2000;
  const double deltaT = defaultDeltaT(year + (month - 0.5) / 12.0);
  // Middle of the hour in UT: local standard time hour - 0.5 (+ shift) less the zone.
  const double middleUtH = hour - 0.5 + shiftH - site.timeZoneH;
  const double jdMiddle = julianDay(year, month, day + middleUtH / 24.0);
  EpwHourSun out;
  SolarPosition p = positionAt(site, cursor, jdMiddle, deltaT);
  // The sunlit part of the hour from the geocentric hour angle and the sunset hour angle of the
  // hour's declination (the sun's centre on the horizon).
  const double hMiddle = limit180(p.hourAngleDeg);
  const double x = -std::tan(site.latitudeRad) * std::tan(p.declinationDeg * kDeg);
  const double sunsetDeg = x >= 1 ? 0 : x <= -1 ? 180 : std::acos(x) / kDeg;
  const double h1 = hMiddle - kHourAngleRateDeg / 2, h2 = hMiddle + kHourAngleRateDeg / 2;
  double lo = h1, hi = h2;
  if (sunsetDeg < 180) {
    lo = std::max(h1, -sunsetDeg);
    hi = std::min(h2, sunsetDeg);
  }
  if (hi <= lo) return out;
  if (lo > h1 || hi < h2) {
    const double shiftDays = (0.5 * (lo + hi) - hMiddle) / kHourAngleRateDeg / 24.0;
    p = positionAt(site, cursor, jdMiddle + shiftDays, deltaT);
  }
  HourSun& sun = out.sun;
  sun.zenithRad = p.zenithDeg * kDeg;
  sun.cosZenith = std::cos(sun.zenithRad);
  sun.sinZenith = std::sin(sun.zenithRad);
  if (!(sun.cosZenith > 0)) return EpwHourSun{};
  sun.up = true;
  sun.sunlitFraction = (hi - lo) / (h2 - h1);
  sun.hourAngleRad = limit180(p.topocentricHourAngleDeg) * kDeg;
  sun.azimuthRad = limit180(p.azimuthDeg - 180.0) * kDeg;  // from south, west positive
  out.extraterrestrialNormalW = kSolarConstantW / (p.radiusAu * p.radiusAu);
  return out;
}

}  // namespace pvo::hourly
