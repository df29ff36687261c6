// The hourly sun: Spencer's series against published values, sunrise and sunset at real sites,
// the sunrise hour's sun, and the transposition to the array plane (isotropic on an hour worked
// by hand, Perez 1990 on a case worked from the paper's table).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/hourly/hourly_check.h"
#include "core/hourly/hourly_sun.h"

namespace {

using namespace pvo::hourly;
constexpr double kDeg = std::numbers::pi / 180;

TEST(HourlySunTest, SpencerDeclinationAndEquationOfTimeMatchTheAlmanac) {
  // Astronomical almanac values (to about 0.1° and 0.1 min); Spencer's series is good to
  // about 0.05° in declination (largest near the equinoxes) and 0.6 min in the equation of time.
  struct Case {
    int month, day;
    double declinationDeg, equationOfTimeMin;
  };
  const Case cases[] = {
      {2, 11, -14.2, -14.2},  // the equation of time's winter minimum
      {5, 14, 18.6, 3.7},     // its spring maximum
      {6, 21, 23.44, -1.6},   // June solstice
      {7, 26, 19.5, -6.5},    // its summer minimum
      {11, 3, -15.1, 16.4},   // its autumn maximum
      {12, 21, -23.44, 1.7},  // December solstice
  };
  for (const Case& c : cases) {
    const SunDay d = spencerDay(dayOfYear(c.month, c.day));
    EXPECT_NEAR(d.declinationRad / kDeg, c.declinationDeg, 0.35) << c.month << "/" << c.day;
    EXPECT_NEAR(d.equationOfTimeMin, c.equationOfTimeMin, 0.7) << c.month << "/" << c.day;
  }
  EXPECT_EQ(dayOfYear(1, 1), 1);
  EXPECT_EQ(dayOfYear(3, 1), 60);
  EXPECT_EQ(dayOfYear(12, 31), 365);
}

/// Sunrise and sunset in standard clock hours from the hour angle of sunset, the longitude
/// correction and the equation of time.
std::pair<double, double> sunriseSunset(double lat, double lon, double tz, int month, int day) {
  pvo::weather::EpwLocation loc;
  loc.latitudeDeg = lat;
  loc.longitudeDeg = lon;
  loc.timeZoneH = tz;
  const SunSite site = makeSunSite(loc);
  const SunDay d = spencerDay(dayOfYear(month, day));
  const double noon = 12 - site.longitudeCorrectionH - d.equationOfTimeMin / 60;
  const double half = sunsetHourAngle(site, d) / kDeg / 15;
  return {noon - half, noon + half};
}

TEST(HourlySunTest, SunriseAndSunsetAtRealSitesWithinMinutes) {
  // Published times (standard time) are for the upper limb with refraction, 0.833° below the
  // horizon; the geometric sun centre rises later and sets earlier by the time the sun takes to
  // climb 0.833°: 0.833° / (15°/h cos(phi) cos(delta) sin(omega_s)), 5 min at Denver in June,
  // 4.5 min at Phoenix and 12 min at Anchorage in December.
  struct Case {
    const char* site;
    double lat, lon, tz;
    int month, day;
    double sunriseH, sunsetH, limbMin;
  };
  const Case cases[] = {
      {"Denver, June 21", 39.74, -104.99, -7, 6, 21, 4 + 32 / 60.0, 19 + 31 / 60.0, 5},
      {"Phoenix, December 21", 33.45, -112.07, -7, 12, 21, 7 + 31 / 60.0, 17 + 24 / 60.0, 4.5},
      {"Anchorage, December 21", 61.22, -149.90, -9, 12, 21, 10 + 14 / 60.0, 15 + 41 / 60.0, 12},
  };
  for (const Case& c : cases) {
    const auto [rise, set] = sunriseSunset(c.lat, c.lon, c.tz, c.month, c.day);
    EXPECT_NEAR(rise, c.sunriseH + c.limbMin / 60, 3.0 / 60) << c.site;
    EXPECT_NEAR(set, c.sunsetH - c.limbMin / 60, 3.0 / 60) << c.site;
  }
}

TEST(HourlySunTest, SunriseHourPlacesTheSunInItsSunlitPart) {
  pvo::weather::EpwLocation loc;
  loc.latitudeDeg = 40;
  loc.longitudeDeg = -105;  // on the standard meridian: no longitude correction
  loc.timeZoneH = -7;
  const SunSite site = makeSunSite(loc);
  const SunDay d = spencerDay(dayOfYear(3, 21));
  const double ws = sunsetHourAngle(site, d);
  const double sunriseH = 12 - d.equationOfTimeMin / 60 - ws / kDeg / 15;
  const int hour = static_cast<int>(std::ceil(sunriseH));  // the hour ending after sunrise
  const HourSun before = hourSun(site, d, hour - 1, 0);
  const HourSun sunrise = hourSun(site, d, hour, 0);
  const HourSun after = hourSun(site, d, hour + 1, 0);
  EXPECT_FALSE(before.up);
  ASSERT_TRUE(sunrise.up);
  EXPECT_NEAR(sunrise.sunlitFraction, hour - sunriseH, 1e-9);
  // The sun sits at the middle of the sunlit part: half of it after sunrise.
  EXPECT_NEAR(sunrise.hourAngleRad, -ws + (hour - sunriseH) / 2 * 15 * kDeg, 1e-9);
  EXPECT_GT(sunrise.cosZenith, 0);
  ASSERT_TRUE(after.up);
  EXPECT_DOUBLE_EQ(after.sunlitFraction, 1.0);
  // Morning sun in the east (negative azimuth); noon sun due south.
  EXPECT_LT(after.azimuthRad, 0);
  EXPECT_NEAR(sunAt(site, d, 0).azimuthRad, 0, 1e-6);
  EXPECT_NEAR(sunAt(site, d, 0).zenithRad / kDeg, 40 - d.declinationRad / kDeg, 1e-9);
}

TEST(HourlySunTest, PolarNightGivesNoSunAndMidnightSunNoSunset) {
  pvo::weather::EpwLocation loc;
  loc.latitudeDeg = 75;
  const SunSite site = makeSunSite(loc);
  const SunDay winter = spencerDay(dayOfYear(12, 21));
  const SunDay summer = spencerDay(dayOfYear(6, 21));
  EXPECT_EQ(sunsetHourAngle(site, winter), 0);
  for (int h = 1; h <= 24; ++h) EXPECT_FALSE(hourSun(site, winter, h, 0).up) << h;
  EXPECT_DOUBLE_EQ(sunsetHourAngle(site, summer), std::numbers::pi);
  for (int h = 1; h <= 24; ++h) EXPECT_TRUE(hourSun(site, summer, h, 0).up) << h;
}

pvo::calc::ArraySurface flatSurface(double slopeDeg, double azimuthDeg) {
  pvo::calc::ArrayGeometry g;
  g.slopeDeg = slopeDeg;
  g.azimuthDeg = azimuthDeg;
  return pvo::calc::prepareSurface(g);
}

HourSun sunFrom(double zenithDeg, double azimuthDeg) {
  HourSun s;
  s.up = true;
  s.zenithRad = zenithDeg * kDeg;
  s.cosZenith = std::cos(s.zenithRad);
  s.sinZenith = std::sin(s.zenithRad);
  s.azimuthRad = azimuthDeg * kDeg;
  return s;
}

TEST(HourlySunTest, IsotropicTranspositionOnAnHourWorkedByHand) {
  // Sun 60° from the zenith due south, array sloped 30° facing south: incidence 30°.
  // beam 800 cos 30° = 692.82; sky 100 (1 + cos 30°) / 2 = 93.30;
  // ground 0.2 x 500 (1 - cos 30°) / 2 = 6.70.
  const PlaneIrradiance p =
      transpose(flatSurface(30, 0), sunFrom(60, 0), 800, 100, 500, 0.2, SkyModel::Isotropic, 1367);
  EXPECT_NEAR(p.cosIncidence, 0.86603, 1e-4);
  EXPECT_NEAR(p.beam, 692.82, 0.02);
  EXPECT_NEAR(p.sky, 93.30, 0.01);
  EXPECT_NEAR(p.ground, 6.70, 0.01);
  // The same sun behind a north-facing array: no beam, the diffuse parts unchanged.
  const PlaneIrradiance back = transpose(flatSurface(80, 180), sunFrom(60, 0), 800, 100, 500, 0.2,
                                         SkyModel::Isotropic, 1367);
  EXPECT_EQ(back.beam, 0);
  EXPECT_GT(back.sky, 0);
}

TEST(HourlySunTest, PerezOnACaseWorkedFromThePaper) {
  // DHI 200, DNI 600 W/m², zenith 50°, cos(incidence) 0.9, slope 30°, I0n 1367 W/m².
  // epsilon = ((200 + 600) / 200 + 1.041 Z³) / (1 + 1.041 Z³) = 2.7733 (Z = 0.87266 rad): bin 5;
  // air mass 1.5535 (Kasten and Young), Delta = 200 x 1.5535 / 1367 = 0.22729;
  // F1 = 0.873 - 0.392 Delta - 0.362 Z = 0.46802; F2 = 0.226 - 0.462 Delta + 0.001 Z = 0.12187;
  // sky = 200 ((1 - F1)(1 + cos 30°)/2 + F1 x 0.9 / cos 50° + F2 sin 30°) = 242.51.
  const double sky = perezSkyDiffuse(200, 600, 50 * kDeg, 0.9, std::cos(30 * kDeg), 1367);
  EXPECT_NEAR(sky, 242.51, 0.05);
  // An overcast sky (epsilon 1, bin 1, small brightness): F1 = 0.0047, F2 = -0.0710, 89.97
  // against the isotropic 93.30.
  const double overcast = perezSkyDiffuse(100, 0, 50 * kDeg, 0.9, std::cos(30 * kDeg), 1367);
  EXPECT_NEAR(overcast, 89.97, 0.05);
  // A horizontal surface receives the horizontal diffuse whatever the sky (F2 sin 0 = 0 and
  // a / b = 1 for the zenith-facing plane).
  EXPECT_NEAR(perezSkyDiffuse(200, 600, 50 * kDeg, std::cos(50 * kDeg), 1.0, 1367), 200, 1e-9);
  EXPECT_EQ(perezSkyDiffuse(0, 600, 50 * kDeg, 0.9, 0.5, 1367), 0);
}

}  // namespace
