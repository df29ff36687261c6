// The solar position algorithm (Reda and Andreas 2004, NREL/TP-560-34302) against the report's
// worked example and intermediate values, the Julian day against its table of dates, ΔT
// against observed values, and the once-a-day interpolation against the full algorithm.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>

#include "core/hourly/solar_position.h"

namespace {

using namespace pvo::hourly;
constexpr double kDeg = std::numbers::pi / 180;

/// The report's example: 17 October 2003, 12:30:30 local standard time at UTC-7 (19:30:30 UT),
/// Golden, Colorado, ΔT = 67 s.
constexpr double kExampleDeltaT = 67;
SpaSite exampleSite() {
  SpaSite s;
  s.latitudeDeg = 39.742476;
  s.longitudeDeg = -105.1786;
  s.elevationM = 1830.14;
  s.pressureMbar = 820;
  s.temperatureC = 11;
  return s;
}
double exampleJulianDay() {
  return julianDay(2003, 10, 17 + (19 + 30 / 60.0 + 30 / 3600.0) / 24);
}

TEST(SolarPositionTest, WorkedExampleToTheReportsDigits) {
  const SolarPosition p = solarPosition(exampleJulianDay(), kExampleDeltaT, exampleSite());
  // Each value to half a unit of the last digit the report prints.
  struct Case {
    const char* name;
    double value, expected, halfUnit;
  };
  const Case cases[] = {
      {"JD", p.julianDay, 2452930.312847, 5e-7},
      {"L [deg]", p.heliocentricLongitudeDeg, 24.0182616917, 5e-11},
      {"B [deg]", p.heliocentricLatitudeDeg, -0.0001011219, 5e-11},
      {"R [AU]", p.radiusAu, 0.9965422974, 5e-11},
      {"H [deg]", p.hourAngleDeg, 11.105902, 5e-7},
      {"delta psi [deg]", p.nutationLongitudeDeg, -0.00399840, 5e-9},
      {"delta epsilon [deg]", p.nutationObliquityDeg, 0.00166657, 5e-9},
      {"epsilon [deg]", p.obliquityDeg, 23.440465, 5e-7},
      {"lambda [deg]", p.apparentLongitudeDeg, 204.0085519281, 5e-11},
      {"alpha [deg]", p.rightAscensionDeg, 202.22741, 5e-6},
      {"delta [deg]", p.declinationDeg, -9.31434, 5e-6},
      {"zenith [deg]", p.zenithDeg, 50.11162, 5e-6},
      {"azimuth [deg]", p.azimuthDeg, 194.34024, 5e-6},
      {"incidence [deg]", incidenceAngleDeg(p.zenithDeg, p.azimuthDeg, 30, -10), 25.18700, 5e-6},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.value, c.expected, c.halfUnit) << c.name;
}

TEST(SolarPositionTest, RefractionAndParallaxHaveTheirSignsAndSizes) {
  SpaSite vacuum = exampleSite();
  vacuum.pressureMbar = 0;  // no air: no refraction
  const SolarPosition seen = solarPosition(exampleJulianDay(), kExampleDeltaT, exampleSite());
  const SolarPosition bare = solarPosition(exampleJulianDay(), kExampleDeltaT, vacuum);
  // Refraction lifts the sun: eq. 42 at the true elevation e0 = 39.888°.
  const double e0 = bare.elevationDeg;
  const double expected =
      820 / 1010.0 * 283 / 284.0 * 1.02 / (60 * std::tan((e0 + 10.3 / (e0 + 5.11)) * kDeg));
  EXPECT_NEAR(seen.elevationDeg - bare.elevationDeg, expected, 1e-12);
  EXPECT_NEAR(expected, 0.0163, 0.0005);  // about a minute of arc at 40° elevation
  // Parallax lowers the sun by at most 8.8 arcsec: from the Earth's centre, with the observer's
  // hour angle, the geocentric declination gives the higher sun.
  const double phi = exampleSite().latitudeDeg * kDeg, d = seen.declinationDeg * kDeg,
               h = seen.hourAngleDeg * kDeg;
  const double geocentricElevation =
      std::asin(std::sin(phi) * std::sin(d) + std::cos(phi) * std::cos(d) * std::cos(h)) / kDeg;
  EXPECT_GT(geocentricElevation - e0, 0);
  EXPECT_LT(geocentricElevation - e0, 8.8 / 3600);
}

TEST(SolarPositionTest, JulianDayOfTheReportsDates) {
  // The report's table of Julian days (after Meeus, chapter 7). Its dates before 15 October
  // 1582 are Julian-calendar dates; here they are written as the same days of the proleptic
  // Gregorian calendar, as ISO 8601 writes them (837-04-10.3 Julian is 837-04-14.3; JD 0 is
  // -4712-01-01 12:00 Julian, -4713-11-24 12:00 Gregorian). Before, the Julian calendar was
  // taken for those dates, so that an ISO date such as 1000-01-01 fell 6 days late.
  struct Case {
    int year, month;
    double day, jd;
  };
  const Case cases[] = {
      {2000, 1, 1.5, 2451545.0},  {1999, 1, 1, 2451179.5},   {1987, 1, 27, 2446822.5},
      {1987, 6, 19.5, 2446966.0}, {1988, 1, 27, 2447187.5},  {1988, 6, 19.5, 2447332.0},
      {1900, 1, 1, 2415020.5},    {1600, 1, 1, 2305447.5},   {1600, 12, 31, 2305812.5},
      {837, 4, 14.3, 2026871.8},  {-123, 12, 28, 1676496.5}, {-123, 12, 29, 1676497.5},
      {-1000, 7, 3.5, 1356001.0}, {-1000, 2, 19, 1355866.5}, {-1001, 8, 7.9, 1355671.4},
      {-4713, 11, 24.5, 0.0},     {1582, 10, 15, 2299160.5}, {1582, 10, 14, 2299159.5},
      {1582, 10, 4, 2299149.5},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(julianDay(c.year, c.month, c.day), c.jd, 1e-9) << c.year << "-" << c.month;
  }
}

/// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant, "chrono-Compatible
/// Low-Level Date Algorithms", days_from_civil), an independent count of the calendar.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

TEST(SolarPositionTest, JulianDayCountsEveryIsoDateOfTheAlgorithmsYears) {
  // Every year's 1 January, 28 February, 1 March and 31 December (29 February in leap years),
  // -2000..6000: the Julian day of 0 h is the day count plus that of 1970-01-01.
  for (int year = -2000; year <= 6000; ++year) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const std::pair<unsigned, unsigned> days[] = {{1, 1}, {2, 28}, {3, 1}, {12, 31}, {2, 29}};
    for (const auto& [month, day] : days) {
      if (month == 2 && day == 29 && !leap) continue;
      const double expected = static_cast<double>(daysFromCivil(year, month, day)) + 2440587.5;
      ASSERT_EQ(julianDay(year, static_cast<int>(month), day), expected)
          << year << "-" << month << "-" << day;
    }
  }
}

TEST(SolarPositionTest, DefaultDeltaTFollowsTheObservedValues) {
  // Observed ΔT [s] (Espenak and Meeus 2006, table of observed values; 2010 and 2020 from
  // IERS): the polynomials stay within a second of them.
  struct Case {
    double year, deltaT;
  };
  const Case cases[] = {{1900, -2.7}, {1920, 21.2}, {1950, 29.1}, {1970, 40.2},
                        {1990, 56.9}, {2000, 63.8}, {2003, 64.5}, {2005, 64.7}};
  for (const Case& c : cases) EXPECT_NEAR(defaultDeltaT(c.year), c.deltaT, 1.0) << c.year;
  // Before 1700, the Espenak and Meeus pieces (NASA/TP-2006-214141, section 2.6): at the
  // middle year of each piece the constant term alone, and the pieces meet within a second at
  // -500, 500, 1600 and 1700. Before, the long-term parabola was taken for every year before
  // 1700: 2131.7 s at year 1000 instead of 1574.2 s.
  EXPECT_NEAR(defaultDeltaT(1000), 1574.2, 1e-9);
  EXPECT_NEAR(defaultDeltaT(0), 10583.6, 1e-9);
  EXPECT_NEAR(defaultDeltaT(1600), 120, 1e-9);
  EXPECT_NEAR(defaultDeltaT(1650), 120 - 0.9808 * 50 - 0.01532 * 2500 + 125000 / 7129.0, 1e-9);
  EXPECT_NEAR(defaultDeltaT(-1000), -20 + 32 * 28.2 * 28.2, 1e-9);
  for (const double edge : {-500.0, 500.0, 1600.0, 1700.0}) {
    EXPECT_NEAR(defaultDeltaT(edge - 1e-9), defaultDeltaT(edge), 1.0) << edge;
  }
  // The ΔT a file gives or the default: the sun moves by about 1.1e-5° a second of ΔT only.
  const SolarPosition a = solarPosition(exampleJulianDay(), 67, exampleSite());
  const SolarPosition b = solarPosition(exampleJulianDay(), defaultDeltaT(2003.8), exampleSite());
  EXPECT_LT(std::abs(a.zenithDeg - b.zenithDeg), 4 * 1.1e-5);
  EXPECT_LT(std::abs(a.azimuthDeg - b.azimuthDeg), 4 * 1.1e-5);
}

/// Angle between two sun directions [degrees].
double separationDeg(const SolarPosition& a, const SolarPosition& b) {
  const auto unit = [](const SolarPosition& p) {
    const double z = p.zenithDeg * kDeg, az = p.azimuthDeg * kDeg;
    return std::array<double, 3>{std::sin(z) * std::cos(az), std::sin(z) * std::sin(az),
                                 std::cos(z)};
  };
  const auto u = unit(a), v = unit(b);
  const double cross =
      std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
  return std::atan2(cross, u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / kDeg;
}

TEST(SolarPositionTest, OnceADayInterpolationStaysWithinThreeTenThousandthsOfADegree) {
  struct Site {
    const char* name;
    double latitudeDeg, longitudeDeg;
  };
  const Site sites[] = {{"Hobart", -42.88, 147.33},
                        {"Singapore", 1.35, 103.82},
                        {"Golden", 39.742476, -105.1786},
                        {"Anchorage", 61.17, -150.0},
                        {"Longyearbyen", 78.22, 15.65}};
  const double deltaT = defaultDeltaT(2003.5);
  for (const Site& s : sites) {
    SpaSite site;
    site.latitudeDeg = s.latitudeDeg;
    site.longitudeDeg = s.longitudeDeg;
    double worst = 0, worstZenith = 0, worstEot = 0;
    double nodesDay = -1;
    SunDayNodes nodes;
    const double start = julianDay(2003, 1, 1);
    for (int hour = 0; hour < 8760; ++hour) {
      const double jd = start + (hour + 0.5) / 24;  // every hour's middle
      const double day = std::floor(jd - 0.5) + 0.5;
      if (day != nodesDay) {
        nodes = sunDayNodes(day, deltaT);
        nodesDay = day;
      }
      const SolarPosition full = solarPosition(jd, deltaT, site);
      const SolarPosition fast = interpolatedSolarPosition(nodes, jd, site);
      worstEot = std::max(worstEot, std::abs(full.equationOfTimeMin - fast.equationOfTimeMin));
      if (full.elevationDeg < 0) continue;  // refraction switches off at the horizon
      worst = std::max(worst, separationDeg(full, fast));
      worstZenith = std::max(worstZenith, std::abs(full.zenithDeg - fast.zenithDeg));
    }
    EXPECT_LT(worst, 0.0003) << s.name;
    EXPECT_LT(worstZenith, 0.0003) << s.name;
    EXPECT_LT(worstEot, 0.0003 * 4) << s.name;  // 4 min a degree
    EXPECT_GT(worst, 0) << s.name << ": the interpolation is an approximation, not the same path";
  }
}

}  // namespace
