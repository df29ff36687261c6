#include "core/hourly/solar_position.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/hourly/solar_position_terms.h"

namespace pvo::hourly {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;  // radians per degree
constexpr double kJ2000 = 2451545.0;  // JD of 2000 January 1.5 TT
// Sun below this true elevation [degrees] has no refraction: its upper limb is under the
// horizon (radius 0.26667° plus the horizon refraction 0.5667°), and eq. 42 is meant for the
// visible sun (it diverges at -5.11°).
constexpr double kRefractionLimitDeg = -(0.26667 + 0.5667);

double sind(double x) {
  return std::sin(x * kDeg);
}
double cosd(double x) {
  return std::cos(x * kDeg);
}

/// `x` [degrees] in 0..360.
double limit360(double x) {
  x = std::fmod(x, 360.0);
  return x < 0 ? x + 360.0 : x;
}

/// `x` [degrees] in -180..180.
double limit180(double x) {
  x = limit360(x);
  return x > 180 ? x - 360 : x;
}

/// Sum over the powers of JME of the periodic series (eq. 9-11): the result / 1e8.
template <std::size_t N>
double series(const std::array<std::span<const spa::PeriodicTerm>, N>& powers, double jme) {
  double total = 0;
  double power = 1;
  for (const auto& terms : powers) {
    double sum = 0;
    for (const spa::PeriodicTerm& t : terms) sum += t.a * std::cos(t.b + t.c * jme);
    total += sum * power;
    power *= jme;
  }
  return total / 1e8;
}

/// The date-dependent part: geocentric α, δ, R, Δψ, Δε, ε and the heliocentric L, B at `jde`.
struct Ephemeris {
  double l = 0, b = 0, r = 0;                                      // heliocentric [deg, deg, AU]
  double deltaPsi = 0, deltaEpsilon = 0, epsilon = 0, lambda = 0;  // [deg]
  double alpha = 0, delta = 0;                                     // [deg]
};

Ephemeris ephemeris(double jde) {
  Ephemeris e;
  const double jce = (jde - kJ2000) / 36525.0;  // eq. 7
  const double jme = jce / 10.0;                // eq. 8
  // Heliocentric longitude, latitude and radius vector (eq. 9-12 and their like for B and R).
  e.l = limit360(series(spa::kLongitude, jme) / kDeg);
  e.b = series(spa::kLatitude, jme) / kDeg;
  e.r = series(spa::kRadius, jme);
  // Geocentric longitude and latitude (eq. 13, 14).
  const double theta = limit360(e.l + 180.0);
  const double beta = -e.b;
  // Nutation (eq. 15-23): the five arguments [degrees].
  const double jce2 = jce * jce, jce3 = jce2 * jce;
  const double x[5] = {
      297.85036 + 445267.111480 * jce - 0.0019142 * jce2 + jce3 / 189474.0,
      357.52772 + 35999.050340 * jce - 0.0001603 * jce2 - jce3 / 300000.0,
      134.96298 + 477198.867398 * jce + 0.0086972 * jce2 + jce3 / 56250.0,
      93.27191 + 483202.017538 * jce - 0.0036825 * jce2 + jce3 / 327270.0,
      125.04452 - 1934.136261 * jce + 0.0020708 * jce2 + jce3 / 450000.0,
  };
  double sumPsi = 0, sumEpsilon = 0;
  for (const spa::NutationTerm& t : spa::kNutation) {
    const double arg = (x[0] * t.y0 + x[1] * t.y1 + x[2] * t.y2 + x[3] * t.y3 + x[4] * t.y4) * kDeg;
    sumPsi += (t.a + t.b * jce) * std::sin(arg);
    sumEpsilon += (t.c + t.d * jce) * std::cos(arg);
  }
  e.deltaPsi = sumPsi / 36000000.0;
  e.deltaEpsilon = sumEpsilon / 36000000.0;
  // Obliquity of the ecliptic (eq. 24, 25), U = JME / 10.
  const double u = jme / 10.0;
  const double epsilon0 =
      84381.448 +
      u * (-4680.93 +
           u * (-1.55 +
                u * (1999.25 +
                     u * (-51.38 +
                          u * (-249.67 +
                               u * (-39.05 + u * (7.12 + u * (27.87 + u * (5.79 + u * 2.45)))))))));
  e.epsilon = epsilon0 / 3600.0 + e.deltaEpsilon;
  // Aberration (eq. 26) and the apparent sun longitude (eq. 27).
  const double deltaTau = -20.4898 / (3600.0 * e.r);
  e.lambda = theta + e.deltaPsi + deltaTau;
  // Geocentric right ascension and declination (eq. 30, 31).
  const double lambdaRad = e.lambda * kDeg, epsilonRad = e.epsilon * kDeg, betaRad = beta * kDeg;
  e.alpha = limit360(std::atan2(std::sin(lambdaRad) * std::cos(epsilonRad) -
                                    std::tan(betaRad) * std::sin(epsilonRad),
                                std::cos(lambdaRad)) /
                     kDeg);
  e.delta = std::asin(std::sin(betaRad) * std::cos(epsilonRad) +
                      std::cos(betaRad) * std::sin(epsilonRad) * std::sin(lambdaRad)) /
            kDeg;
  return e;
}

/// Mean sidereal time at Greenwich ν0 [degrees] (eq. 28).
double meanSiderealTime(double jd) {
  const double jc = (jd - kJ2000) / 36525.0;  // eq. 6
  return limit360(280.46061837 + 360.98564736629 * (jd - kJ2000) + 0.000387933 * jc * jc -
                  jc * jc * jc / 38710000.0);
}

/// Sun's mean longitude M [degrees] of the equation of time (eq. A2), τ = JME.
double sunMeanLongitude(double jme) {
  return limit360(
      280.4664567 +
      jme * (360007.6982779 +
             jme * (0.03032028 + jme * (1.0 / 49931 + jme * (-1.0 / 15300 - jme / 2000000.0)))));
}

/// From the geocentric α, δ, R and Δψ cos ε of the instant to what the observer sees
/// (eq. 29, 32-46) and the equation of time (eq. A1). Fills `p` from the sidereal time on.
void observe(SolarPosition& p, double nutationInRa, const SpaSite& site) {
  p.siderealTimeDeg = limit360(meanSiderealTime(p.julianDay) + nutationInRa);  // eq. 29
  p.hourAngleDeg = limit360(p.siderealTimeDeg + site.longitudeDeg - p.rightAscensionDeg);
  // Topocentric correction (eq. 33-40): the equatorial horizontal parallax ξ and the
  // observer's place relative to the Earth's centre.
  const double xi = 8.794 / (3600.0 * p.radiusAu) * kDeg;
  const double phi = site.latitudeDeg * kDeg;
  const double u = std::atan(0.99664719 * std::tan(phi));
  const double x = std::cos(u) + site.elevationM / 6378140.0 * std::cos(phi);
  const double y = 0.99664719 * std::sin(u) + site.elevationM / 6378140.0 * std::sin(phi);
  const double h = p.hourAngleDeg * kDeg, delta = p.declinationDeg * kDeg;
  const double denominator = std::cos(delta) - x * std::sin(xi) * std::cos(h);
  const double deltaAlpha = std::atan2(-x * std::sin(xi) * std::sin(h), denominator);
  const double deltaPrime =
      std::atan2((std::sin(delta) - y * std::sin(xi)) * std::cos(deltaAlpha), denominator);
  const double hPrime = h - deltaAlpha;
  p.topocentricDeclinationDeg = deltaPrime / kDeg;
  p.topocentricHourAngleDeg = hPrime / kDeg;
  // Elevation without refraction (eq. 41), refraction (eq. 42), zenith (eq. 43, 44).
  const double e0 = std::asin(std::sin(phi) * std::sin(deltaPrime) +
                              std::cos(phi) * std::cos(deltaPrime) * std::cos(hPrime)) /
                    kDeg;
  double refraction = 0;
  if (e0 >= kRefractionLimitDeg) {
    refraction = site.pressureMbar / 1010.0 * 283.0 / (273.0 + site.temperatureC) * 1.02 /
                 (60.0 * std::tan((e0 + 10.3 / (e0 + 5.11)) * kDeg));
  }
  p.elevationDeg = e0 + refraction;
  p.zenithDeg = 90.0 - p.elevationDeg;
  // Azimuth: astronomers' Γ from south westward (eq. 45), then from north eastward (eq. 46).
  const double gamma = std::atan2(std::sin(hPrime), std::cos(hPrime) * std::sin(phi) -
                                                        std::tan(deltaPrime) * std::cos(phi)) /
                       kDeg;
  p.azimuthDeg = limit360(gamma + 180.0);
  // Equation of time (eq. A1), 4 minutes a degree, brought into -180..180 degrees.
  const double jme = (p.julianEphemerisDay - kJ2000) / 365250.0;
  p.equationOfTimeMin =
      4.0 * limit180(sunMeanLongitude(jme) - 0.0057183 - p.rightAscensionDeg + nutationInRa);
}

/// Three-point interpolation (eq. A.2's): y at n days from node 1 of y0, y1, y2 a day apart.
double interpolate(const double (&y)[3], double n) {
  const double a = y[1] - y[0], b = y[2] - y[1];
  return y[1] + n / 2.0 * (a + b + n * (b - a));
}

}  // namespace

double julianDay(int year, int month, double dayWithFraction) {
  double y = year, m = month;
  if (m < 3) {
    y -= 1;
    m += 12;
  }
  // The Gregorian correction B = 2 - A + INT(A / 4) applies to every date: the calendar is
  // the proleptic Gregorian one of ISO 8601 (the report switches to the Julian calendar before
  // 15 October 1582). A counts whole centuries down to minus infinity, so that years before
  // year 0 lose their leap days by the same rule; for y + 4716 > 0 (every year of the
  // algorithm's range) the first term is positive and truncation is its integer part.
  const double a = std::floor(y / 100.0);
  return std::trunc(365.25 * (y + 4716.0)) + std::trunc(30.6001 * (m + 1.0)) + dayWithFraction -
         1524.5 + (2.0 - a + std::floor(a / 4.0));
}

double defaultDeltaT(double y) {
  if (y < -500) {
    const double u = (y - 1820) / 100;
    return -20 + 32 * u * u;
  }
  if (y < 500) {
    const double u = y / 100;
    return 10583.6 +
           u * (-1014.41 +
                u * (33.78311 +
                     u * (-5.952053 + u * (-0.1798452 + u * (0.022174192 + u * 0.0090316521)))));
  }
  if (y < 1600) {
    const double u = (y - 1000) / 100;
    return 1574.2 +
           u * (-556.01 +
                u * (71.23472 +
                     u * (0.319781 + u * (-0.8503463 + u * (-0.005050998 + u * 0.0083572073)))));
  }
  if (y < 1700) {
    const double t = y - 1600;
    return 120 + t * (-0.9808 + t * (-0.01532 + t / 7129.0));
  }
  if (y < 1800) {
    const double t = y - 1700;
    return 8.83 + t * (0.1603 + t * (-0.0059285 + t * (0.00013336 - t / 1174000.0)));
  }
  if (y < 1860) {
    const double t = y - 1800;
    return 13.72 +
           t * (-0.332447 +
                t * (0.0068612 +
                     t * (0.0041116 +
                          t * (-0.00037436 +
                               t * (0.0000121272 + t * (-0.0000001699 + t * 0.000000000875))))));
  }
  if (y < 1900) {
    const double t = y - 1860;
    return 7.62 +
           t * (0.5737 + t * (-0.251754 + t * (0.01680668 + t * (-0.0004473624 + t / 233174.0))));
  }
  if (y < 1920) {
    const double t = y - 1900;
    return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - t * 0.000197)));
  }
  if (y < 1941) {
    const double t = y - 1920;
    return 21.20 + t * (0.84493 + t * (-0.076100 + t * 0.0020936));
  }
  if (y < 1961) {
    const double t = y - 1950;
    return 29.07 + t * (0.407 + t * (-1.0 / 233 + t / 2547.0));
  }
  if (y < 1986) {
    const double t = y - 1975;
    return 45.45 + t * (1.067 + t * (-1.0 / 260 - t / 718.0));
  }
  if (y < 2005) {
    const double t = y - 2000;
    return 63.86 +
           t * (0.3345 + t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + t * 0.00002373599))));
  }
  if (y < 2050) {
    const double t = y - 2000;
    return 62.92 + t * (0.32217 + t * 0.005589);
  }
  const double u = (y - 1820) / 100;
  if (y < 2150) return -20 + 32 * u * u - 0.5628 * (2150 - y);
  return -20 + 32 * u * u;
}

SolarPosition solarPosition(double julianDayUt, double deltaTS, const SpaSite& site) {
  SolarPosition p;
  p.julianDay = julianDayUt;
  p.julianEphemerisDay = julianDayUt + deltaTS / 86400.0;  // eq. 5
  const Ephemeris e = ephemeris(p.julianEphemerisDay);
  p.heliocentricLongitudeDeg = e.l;
  p.heliocentricLatitudeDeg = e.b;
  p.radiusAu = e.r;
  p.nutationLongitudeDeg = e.deltaPsi;
  p.nutationObliquityDeg = e.deltaEpsilon;
  p.obliquityDeg = e.epsilon;
  p.apparentLongitudeDeg = limit360(e.lambda);
  p.rightAscensionDeg = e.alpha;
  p.declinationDeg = e.delta;
  observe(p, e.deltaPsi * cosd(e.epsilon), site);
  return p;
}

double incidenceAngleDeg(double zenithDeg, double azimuthDeg, double slopeDeg,
                         double surfaceAzimuthDeg) {
  const double gamma = azimuthDeg - 180.0;  // the sun's azimuth from south, west positive
  const double c = cosd(zenithDeg) * cosd(slopeDeg) +
                   sind(slopeDeg) * sind(zenithDeg) * cosd(gamma - surfaceAzimuthDeg);
  return std::acos(std::clamp(c, -1.0, 1.0)) / kDeg;  // the clamp absorbs rounding past ±1
}

namespace {

/// Node k of `nodes` from the ephemeris at its instant.
void setNode(SunDayNodes& nodes, int k) {
  const Ephemeris e = ephemeris(nodes.julianDayAt0 + (k - 1));
  nodes.rightAscensionDeg[k] = e.alpha;
  nodes.declinationDeg[k] = e.delta;
  nodes.radiusAu[k] = e.r;
  nodes.nutationInRightAscensionDeg[k] = e.deltaPsi * cosd(e.epsilon);
}

}  // namespace

SunDayNodes sunDayNodes(double julianDayAt0, double deltaTS) {
  SunDayNodes nodes;
  nodes.julianDayAt0 = julianDayAt0;
  nodes.deltaTS = deltaTS;
  for (int k = 0; k < 3; ++k) setNode(nodes, k);
  return nodes;
}

SunDayNodes nextDayNodes(const SunDayNodes& today) {
  SunDayNodes next = today;
  next.julianDayAt0 = today.julianDayAt0 + 1;
  for (int k = 0; k < 2; ++k) {
    next.rightAscensionDeg[k] = today.rightAscensionDeg[k + 1];
    next.declinationDeg[k] = today.declinationDeg[k + 1];
    next.radiusAu[k] = today.radiusAu[k + 1];
    next.nutationInRightAscensionDeg[k] = today.nutationInRightAscensionDeg[k + 1];
  }
  setNode(next, 2);
  return next;
}

SolarPosition interpolatedSolarPosition(const SunDayNodes& nodes, double julianDayUt,
                                        const SpaSite& site) {
  SolarPosition p;
  p.julianDay = julianDayUt;
  p.julianEphemerisDay = julianDayUt + nodes.deltaTS / 86400.0;
  const double n = p.julianEphemerisDay - nodes.julianDayAt0;  // days of TT from node 1
  // Right ascension runs through 360° once a year: the nodes are made continuous first.
  const double ra = nodes.rightAscensionDeg[1];
  const double alpha[3] = {ra + limit180(nodes.rightAscensionDeg[0] - ra), ra,
                           ra + limit180(nodes.rightAscensionDeg[2] - ra)};
  p.rightAscensionDeg = limit360(interpolate(alpha, n));
  p.declinationDeg = interpolate(nodes.declinationDeg, n);
  p.radiusAu = interpolate(nodes.radiusAu, n);
  observe(p, interpolate(nodes.nutationInRightAscensionDeg, n), site);
  return p;
}

}  // namespace pvo::hourly
