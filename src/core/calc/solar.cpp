#include "core/calc/solar.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace pvo::calc {
namespace {

using model::kDegToRad;

/// Cosine of the angle of incidence on a surface of slope beta and azimuth gamma:
/// cos(gamma - gamma_s) sin(theta_z) sin(beta) + cos(theta_z) cos(beta). A result of 1 or more
/// (rounding at normal incidence) is taken as 0.9999.
double incidence(double cosAzimuthDiff, double sinZenith, double cosZenith, double sinSlope,
                 double cosSlope) {
  const double c = cosAzimuthDiff * sinZenith * sinSlope + cosZenith * cosSlope;
  return c >= 1.0 ? 0.9999 : c;
}

/// arcsin x as arctan(x / sqrt(1 - x²)). x is a sine from the geometry; rounding can push it a
/// hair past +-1, where the square root would fail, so it is held to [-1, 1].
double arcsine(double x) {
  x = std::clamp(x, -1.0, 1.0);
  return std::atan(x / std::sqrt(1.0 - x * x));
}

/// arctan(y / x); 0 when both are 0 (the direction is undefined and every use multiplies it by
/// a zero term). x = 0 alone gives +-pi/2 as the quotient's infinity does.
double arctanOfRatio(double y, double x) {
  if (x == 0.0 && y == 0.0) return 0.0;
  return std::atan(y / x);
}

/// The sun's position; `mirror`, when given, is the position at the same hour angle on the
/// other side of noon, whose sine of the zenith angle serves when the cosine is the same to
/// the bit (the sine is a function of the cosine alone).
SunPosition sunPositionOf(const Site& site, const MonthSolar& month, const HourAngle& omega,
                          const SunPosition* mirror) {
  SunPosition sun;
  sun.cosZenith =
      month.cosDeclination * site.cosLatitude * omega.cos + month.sinDeclination * site.sinLatitude;
  if (mirror != nullptr && std::bit_cast<std::uint64_t>(mirror->cosZenith) ==
                               std::bit_cast<std::uint64_t>(sun.cosZenith)) {
    sun.sinZenith = mirror->sinZenith;
  } else {
    // The zenith angle from its cosine, held to [-1, 1] against rounding. sin(arccos c) rather
    // than sqrt(1 - c²): the two differ in the last bits, which the hourly fractions can
    // magnify.
    const double zenith = std::acos(std::clamp(sun.cosZenith, -1.0, 1.0));
    sun.sinZenith = std::sin(zenith);
  }

  // Solar azimuth (Duffie and Beckman, eqn 1.6.6 in the quadrant form with C1, C2, C3).
  // At the zenith (sin theta_z = 0) the azimuth is undefined and enters nothing.
  const double gammaPrime =
      sun.sinZenith == 0.0 ? 0.0 : arcsine(omega.sin * month.cosDeclination / sun.sinZenith);
  const int c1 = month.crossesEastWest && std::abs(omega.rad) > month.eastWestHourAngleRad ? -1 : 1;
  const int c2 = site.latitudeDeg * (site.latitudeDeg - month.declinationDeg) < 0 ? -1 : 1;
  const int c3 = omega.rad >= 0 ? 1 : -1;
  const int c12 = c1 * c2;
  sun.azimuthRad = c12 * gammaPrime + (1 - c12) / 2.0 * c3 * kPi;
  return sun;
}

}  // namespace

SunPosition sunPosition(const Site& site, const MonthSolar& month, const HourAngle& omega) {
  return sunPositionOf(site, month, omega, nullptr);
}

SunPosition sunPosition(const Site& site, const MonthSolar& month, const HourAngle& omega,
                        const SunPosition& mirror) {
  return sunPositionOf(site, month, omega, &mirror);
}

SurfaceHour orientSurface(const ArraySurface& s, const SunPosition& sun) {
  SurfaceHour out;
  switch (s.kind) {
    case ArrayKind::FlatPlate:
      out.cosSlope = s.cosSlope;
      out.cosIncidence = incidence(std::cos(s.azimuthRad - sun.azimuthRad), sun.sinZenith,
                                   sun.cosZenith, s.sinSlope, s.cosSlope);
      break;

    case ArrayKind::Cpc: {
      const double azimuthDiff = s.azimuthRad - sun.azimuthRad;
      const double cosDiff = std::cos(azimuthDiff);
      out.cosSlope = s.cosSlope;
      out.cosIncidence = incidence(cosDiff, sun.sinZenith, sun.cosZenith, s.sinSlope, s.cosSlope);
      // The concentrator accepts the beam when the sun's angle projected on the plane
      // across the axis stays within the acceptance half-angle.
      double projectedDeg = 0;
      if (s.cpcAxis == CpcAxis::NorthSouth) {
        projectedDeg =
            arctanOfRatio(std::sin(azimuthDiff) * sun.sinZenith, out.cosIncidence) / kDegToRad;
      } else {
        projectedDeg =
            arctanOfRatio(cosDiff * sun.sinZenith, sun.cosZenith) / kDegToRad - s.slopeDeg;
      }
      out.acceptance = s.acceptanceHalfAngleDeg >= std::abs(projectedDeg) ? 1.0 : 0.0;
      break;
    }

    case ArrayKind::OneAxisTracking: {
      // Rotation about a sloped axis to the position of least incidence (Duffie and
      // Beckman, section 1.7):
      //   surface azimuth  gamma = gamma_a + arctan(sin(gamma_s - gamma_a) sin theta_z /
      //                    (cos theta' sin beta_a)), turned by pi when it lies on the other
      //                    side of the axis than the sun (+ pi for gamma_s >= gamma_a);
      //   surface slope    beta = arctan(tan beta_a / cos(gamma - gamma_a)), + pi when negative.
      // The half turn is the calculation's pi, 3.1415927, added to the angle itself, and each
      // cosine and sine is taken of the angle so formed. Turning cosine and sine over instead
      // (an exact pi) moves the results by up to 1e-5 of their size, most with a horizontal
      // axis, where the surface azimuth lies near +-90° from the axis; the angle-sum identity
      // with the cosine and sine of 3.1415927 still differs in the last bits, and a purchase
      // (1 - f_h) L near 0 magnifies that to 1e-11 of its size.
      const double cosIncidenceAxis =
          incidence(std::cos(s.axisAzimuthRad - sun.azimuthRad), sun.sinZenith, sun.cosZenith,
                    s.axisSinSlope, s.axisCosSlope);
      double gamma = s.axisAzimuthRad +
                     arctanOfRatio(std::sin(sun.azimuthRad - s.axisAzimuthRad) * sun.sinZenith,
                                   cosIncidenceAxis * s.axisSinSlope);
      const int c1 = (gamma - s.axisAzimuthRad) * (sun.azimuthRad - s.axisAzimuthRad) < 0 ? 1 : 0;
      const int c2 = sun.azimuthRad - s.axisAzimuthRad >= 0 ? 1 : -1;
      gamma += c1 * c2 * kPi;
      double beta = std::atan(s.axisTanSlope / std::cos(gamma - s.axisAzimuthRad));
      if (beta < 0) beta += kPi;
      const double cosBeta = std::cos(beta);
      out.cosSlope = cosBeta;
      out.cosIncidence = incidence(std::cos(gamma - sun.azimuthRad), sun.sinZenith, sun.cosZenith,
                                   std::sin(beta), cosBeta);
      break;
    }

    case ArrayKind::TwoAxisTracking:
      // The surface faces the sun.
      out.cosSlope = sun.cosZenith;
      out.cosIncidence = 1.0;
      break;
  }
  return out;
}

ArraySurface prepareSurface(const ArrayGeometry& g) {
  ArraySurface s;
  s.kind = g.kind;
  s.concentration = g.kind == ArrayKind::FlatPlate ? 1.0 : g.concentrationRatio;
  s.slopeDeg = g.slopeDeg;
  s.cosSlope = std::cos(g.slopeDeg * kDegToRad);
  s.sinSlope = std::sin(g.slopeDeg * kDegToRad);
  s.azimuthRad = g.azimuthDeg * kDegToRad;
  s.cpcAxis = g.cpcAxis;
  s.acceptanceHalfAngleDeg = g.acceptanceHalfAngleDeg;
  // A horizontal axis is calculated as one sloped by 0.1°, so that the rotation formulas,
  // which divide by sin(beta_a), stay defined.
  const double axisSlopeRad = (g.axisSlopeDeg == 0.0 ? 0.1 : g.axisSlopeDeg) * kDegToRad;
  s.axisCosSlope = std::cos(axisSlopeRad);
  s.axisSinSlope = std::sin(axisSlopeRad);
  s.axisTanSlope = std::tan(axisSlopeRad);
  s.axisAzimuthRad = g.axisAzimuthDeg * kDegToRad;
  return s;
}

Site makeSite(double latitudeDeg) {
  return Site{latitudeDeg, std::cos(latitudeDeg * kDegToRad), std::sin(latitudeDeg * kDegToRad)};
}

MonthSolar solarMonthStep(const Site& site, const MonthSunInput& in) {
  MonthSolar m;
  m.declinationDeg = in.declinationDeg;
  m.cosDeclination = in.cosDeclination;
  m.sinDeclination = in.sinDeclination;
  m.groundReflectance = in.groundReflectance;
  m.extraterrestrialDaily = 1e-5;
  m.clearnessIndex = 0;
  m.eccentricity = 0;

  // x = tan(delta) tan(phi) = -cos(omega_s).
  double x = (in.sinDeclination / in.cosDeclination) * (site.sinLatitude / site.cosLatitude);
  if (x < -1) return m;   // polar night: the sun does not rise this month
  if (x > 1) x = 0.9999;  // midnight sun: sunset taken at omega_s = arccos(-0.9999)
  m.sunRises = true;
  const double ws = std::acos(-x);
  m.sunsetHourAngleRad = ws;
  m.eccentricity = 1 - 0.033 * in.declinationDeg / 23.45;
  // Daily extraterrestrial radiation on a horizontal surface (Duffie and Beckman eqn 1.10.3
  // with the eccentricity expressed through the declination).
  m.extraterrestrialDaily = kHoursPerPi * in.solarConstant * m.eccentricity *
                            (site.cosLatitude * in.cosDeclination * std::sin(ws) +
                             ws * site.sinLatitude * in.sinDeclination);
  m.clearnessIndex = in.dailyRadiation / m.extraterrestrialDaily;
  // Collares-Pereira and Rabl coefficients; b = 0.661 - 0.4767 sin(omega_s - 1.047).
  m.a = 0.409 + 0.5016 * std::sin(ws - 1.047);
  m.b = 0.661 - (m.a - 0.409) * 0.9503588516746411;

  // The sun crosses the east-west line when |tan(delta) / tan(phi)| <= 1; at a latitude of
  // exactly 0 the ratio is unbounded and it never does.
  if (site.sinLatitude != 0.0) {
    const double q =
        (site.cosLatitude / site.sinLatitude) * (in.sinDeclination / in.cosDeclination);
    if (std::abs(q) <= 1) {
      m.crossesEastWest = true;
      m.eastWestHourAngleRad = std::acos(q);
    }
  }
  return m;
}

double hourAngleRad(int hour) {
  return (hour - 12.5) * 15 * kDegToRad;
}

HourAngle hourAngle(int hour) {
  const double rad = hourAngleRad(hour);
  return HourAngle{rad, std::cos(rad), std::sin(rad)};
}

bool sunlitHour(const MonthSolar& month, double omegaRad) {
  // An hour is sunlit when its midpoint is.
  return month.sunRises && !(std::abs(omegaRad) > month.sunsetHourAngleRad);
}

HourRadiation radiationHourStep(const Site& site, const MonthSolar& month,
                                const ArraySurface& surface, const HourAngle& omega) {
  if (!sunlitHour(month, omega.rad)) return HourRadiation{};
  return radiationHourStep(month, surface, omega, sunPosition(site, month, omega));
}

HourRadiation radiationHourStep(const MonthSolar& month, const ArraySurface& surface,
                                const HourAngle& omega, const SunPosition& sun) {
  HourRadiation h;
  if (!sunlitHour(month, omega.rad)) return h;
  const double C = surface.concentration;
  h.concentration = C;
  h.extraterrestrialHorizontal = kExtraterrestrialNormalW * month.eccentricity * sun.cosZenith;
  // Hourly clearness index from the monthly one (Collares-Pereira and Rabl).
  const double kt = (month.a + month.b * omega.cos) * month.clearnessIndex;
  h.clearness = kt;
  // Diffuse fraction, a cubic in k_t; not limited to [0, 1].
  const double d = ((-1.76 * kt + 3.372) * kt - 3.023) * kt + 1.317;
  h.diffuseFraction = d;

  const SurfaceHour sh = orientSurface(surface, sun);
  h.cosIncidence = sh.cosIncidence;
  h.cosSlope = sh.cosSlope;
  h.acceptance = sh.acceptance;

  // Beam ratio; a surface facing away from the sun gets no beam.
  double rb = sh.acceptance * sh.cosIncidence / sun.cosZenith;
  if (rb < 0) rb = 0;
  h.beamRatio = rb;
  const double D = (1 + sh.cosSlope) / (2 * C) - rb;
  const double E = month.groundReflectance * (1 - sh.cosSlope) / (2 * C);
  h.diffuseTerm = D;
  h.reflectedTerm = E;
  const double R = rb + (d * D + E) / C;
  h.totalRatio = R;
  const double i0h = h.extraterrestrialHorizontal;
  h.incident = kt * i0h * R * C;
  const double rFlat = (1 - d) * rb + d * (1 + sh.cosSlope) / 2 + E * C;
  h.flatRatio = rFlat;
  h.incidentFlat = rFlat * kt * i0h;

  // Irradiance term V: the mean of the squared irradiance over the days of the month divided
  // by the mean irradiance, from the variance of k_t about its monthly mean. I_0h² is formed
  // before it multiplies (last bits).
  if (h.incident > 0 && i0h > 0) {
    h.irradianceTerm = ((0.0544 * std::log(kt) + 0.1456) * (2 * rb * D + 2 * D * E) +
                        (rb * rb + 2 * E * rb + E * E) * (0.9226 * kt - 0.1551) +
                        D * D * kt * (0.2769 - 0.3184 * kt)) *
                       (i0h * i0h) / h.incident / C;
  }
  return h;
}

double beamModifier(double cosIncidence) {
  if (cosIncidence < 0 || cosIncidence > 1) return 0;
  const double thetaDeg = std::acos(cosIncidence) / kDegToRad;
  const int i = static_cast<int>(thetaDeg / 10);
  // From 90° on the last table entry (0) holds.
  if (i >= static_cast<int>(kBeamModifierTable.size()) - 1) return kBeamModifierTable.back();
  const auto idx = static_cast<std::size_t>(i);
  return kBeamModifierTable[idx] +
         (thetaDeg / 10 - i) * (kBeamModifierTable[idx + 1] - kBeamModifierTable[idx]);
}

double overallModifier(const HourRadiation& h) {
  const double C = h.concentration;
  const double d = h.diffuseFraction;
  return (kDiffuseModifier * d * (1 + h.cosSlope) / (2 * C) +
          (1 - d) * h.beamRatio * beamModifier(h.cosIncidence) +
          kDiffuseModifier * h.reflectedTerm) /
         h.totalRatio;
}

}  // namespace pvo::calc
