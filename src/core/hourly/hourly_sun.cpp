#include "core/hourly/hourly_sun.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/hourly/hourly_check.h"

namespace pvo::hourly {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;
constexpr double kSolarConstantW = 1367.0;  // [W/m²]

/// Perez (1990) coefficients for all sites together, one row per sky-clearness bin:
/// f11, f12, f13 (circumsolar brightening F1) and f21, f22, f23 (horizon brightening F2).
struct PerezRow {
  double upperEpsilon;  // upper bound of the bin's sky clearness epsilon
  double f11, f12, f13, f21, f22, f23;
};
constexpr std::array<PerezRow, 8> kPerez = {{
    {1.065, -0.008, 0.588, -0.062, -0.060, 0.072, -0.022},
    {1.230, 0.130, 0.683, -0.151, -0.019, 0.066, -0.029},
    {1.500, 0.330, 0.487, -0.221, 0.055, -0.064, -0.026},
    {1.950, 0.568, 0.187, -0.295, 0.109, -0.152, -0.014},
    {2.800, 0.873, -0.392, -0.362, 0.226, -0.462, 0.001},
    {4.500, 1.132, -1.237, -0.412, 0.288, -0.823, 0.056},
    {6.200, 1.060, -1.600, -0.359, 0.264, -1.127, 0.131},
    {1e300, 0.678, -0.327, -0.250, 0.156, -1.377, 0.251},
}};

}  // namespace

int dayOfYear(int month, int day) {
  static constexpr std::array<int, 13> kBefore = {0,   0,   31,  59,  90,  120, 151,
                                                  181, 212, 243, 273, 304, 334};
  return kBefore[static_cast<std::size_t>(std::clamp(month, 1, 12))] + day;
}

SunDay spencerDay(int n) {
  const double b = 2 * kPi * (n - 1) / 365.0;
  SunDay d;
  d.declinationRad = 0.006918 - 0.399912 * std::cos(b) + 0.070257 * std::sin(b) -
                     0.006758 * std::cos(2 * b) + 0.000907 * std::sin(2 * b) -
                     0.002697 * std::cos(3 * b) + 0.00148 * std::sin(3 * b);
  d.equationOfTimeMin = 229.18 * (0.000075 + 0.001868 * std::cos(b) - 0.032077 * std::sin(b) -
                                  0.014615 * std::cos(2 * b) - 0.04089 * std::sin(2 * b));
  d.eccentricity = 1.000110 + 0.034221 * std::cos(b) + 0.001280 * std::sin(b) +
                   0.000719 * std::cos(2 * b) + 0.000077 * std::sin(2 * b);
  return d;
}

SunSite makeSunSite(const weather::EpwLocation& location) {
  SunSite s;
  s.latitudeRad = location.latitudeDeg * kDeg;
  s.sinLatitude = std::sin(s.latitudeRad);
  s.cosLatitude = std::cos(s.latitudeRad);
  // Solar time = standard time + 4 min/degree x (longitude - standard meridian) + E; the EPW
  // gives east longitudes and time zones as positive numbers.
  s.longitudeCorrectionH = 4.0 * (location.longitudeDeg - 15.0 * location.timeZoneH) / 60.0;
  return s;
}

double sunsetHourAngle(const SunSite& site, const SunDay& day) {
  const double x = -std::tan(site.latitudeRad) * std::tan(day.declinationRad);
  if (x >= 1) return 0;     // polar night
  if (x <= -1) return kPi;  // midnight sun
  return std::acos(x);
}

HourSun sunAt(const SunSite& site, const SunDay& day, double omega) {
  HourSun sun;
  sun.hourAngleRad = omega;
  const double sinDecl = std::sin(day.declinationRad);
  const double cosDecl = std::cos(day.declinationRad);
  sun.cosZenith = std::clamp(
      cosDecl * site.cosLatitude * std::cos(omega) + sinDecl * site.sinLatitude, -1.0, 1.0);
  sun.zenithRad = std::acos(sun.cosZenith);
  sun.sinZenith = std::sin(sun.zenithRad);
  sun.up = sun.cosZenith > 0;
  // Azimuth from south, west positive: the sign of omega with
  // |gamma_s| = arccos((cos theta_z sin phi - sin delta) / (sin theta_z cos phi)).
  if (sun.sinZenith > 1e-12 && site.cosLatitude > 1e-12) {
    const double c =
        (sun.cosZenith * site.sinLatitude - sinDecl) / (sun.sinZenith * site.cosLatitude);
    const double a = std::acos(std::clamp(c, -1.0, 1.0));
    sun.azimuthRad = omega < 0 ? -a : a;
  }
  return sun;
}

HourSun hourSun(const SunSite& site, const SunDay& day, int hour, double shiftH) {
  // Solar time of the start and end of the hour, as hour angles.
  const double correctionH = site.longitudeCorrectionH + day.equationOfTimeMin / 60.0 + shiftH;
  double w1 = (hour - 1 + correctionH - 12.0) * 15.0 * kDeg;
  double w2 = w1 + 15.0 * kDeg;
  // Bring the hour's middle into (-pi, pi].
  const double mid = 0.5 * (w1 + w2);
  const double turn = 2 * kPi * std::round(mid / (2 * kPi));
  w1 -= turn;
  w2 -= turn;
  const double ws = sunsetHourAngle(site, day);
  double lo = w1, hi = w2;
  if (ws < kPi) {
    lo = std::max(w1, -ws);
    hi = std::min(w2, ws);
  }
  if (hi <= lo) return HourSun{};
  HourSun sun = sunAt(site, day, 0.5 * (lo + hi));
  sun.sunlitFraction = (hi - lo) / (w2 - w1);
  if (!sun.up) return HourSun{};
  return sun;
}

double extraterrestrialNormal(const SunDay& day) {
  return kSolarConstantW * day.eccentricity;
}

double perezSkyDiffuse(double dhi, double dni, double zenithRad, double cosIncidence,
                       double cosSlope, double extraterrestrialNormal) {
  if (dhi <= 0) return 0;
  const double cosZenith = std::cos(zenithRad);
  // Sky clearness epsilon and brightness Delta (air mass after Kasten and Young 1989).
  const double z3 = 1.041 * zenithRad * zenithRad * zenithRad;
  const double epsilon = ((dhi + std::max(dni, 0.0)) / dhi + z3) / (1 + z3);
  const double zenithDeg = zenithRad / kDeg;
  const double airMass = 1.0 / (std::max(cosZenith, 0.0) +
                                0.50572 * std::pow(std::max(96.07995 - zenithDeg, 1e-6), -1.6364));
  const double delta = dhi * airMass / extraterrestrialNormal;
  const auto row = std::find_if(kPerez.begin(), kPerez.end(),
                                [&](const PerezRow& r) { return epsilon < r.upperEpsilon; });
  const PerezRow& f = row == kPerez.end() ? kPerez.back() : *row;
  const double f1 = std::max(0.0, f.f11 + f.f12 * delta + f.f13 * zenithRad);
  const double f2 = f.f21 + f.f22 * delta + f.f23 * zenithRad;
  const double a = std::max(0.0, cosIncidence);
  const double b = std::max(std::cos(85.0 * kDeg), cosZenith);
  const double sinSlope = std::sqrt(std::max(0.0, 1 - cosSlope * cosSlope));
  const double sky = dhi * ((1 - f1) * (1 + cosSlope) / 2 + f1 * a / b + f2 * sinSlope);
  return std::max(sky, 0.0);
}

PlaneIrradiance transpose(const calc::ArraySurface& surface, const HourSun& sun, double dni,
                          double dhi, double ghi, double albedo, SkyModel sky,
                          double extraterrestrialNormalW) {
  PlaneIrradiance p;
  if (!sun.up) return p;
  const calc::SunPosition pos{sun.cosZenith, sun.sinZenith, sun.azimuthRad};
  const calc::SurfaceHour s = calc::orientSurface(surface, pos);
  p.cosIncidence = s.cosIncidence;
  p.cosSlope = s.cosSlope;
  p.beam = std::max(0.0, dni * s.cosIncidence * s.acceptance);
  if (sky == SkyModel::Perez) {
    // The circumsolar part comes from the sun's direction: a CPC that does not accept the
    // beam does not accept it either.
    p.sky = perezSkyDiffuse(dhi, dni, sun.zenithRad, s.cosIncidence * s.acceptance, s.cosSlope,
                            extraterrestrialNormalW);
  } else {
    p.sky = dhi * (1 + s.cosSlope) / 2;
  }
  p.ground = albedo * ghi * (1 - s.cosSlope) / 2;
  return p;
}

}  // namespace pvo::hourly
