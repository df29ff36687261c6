#pragma once
// Solar position and radiation on the array for one average day per month.
//
// The month step derives the month's extraterrestrial radiation, clearness index, sunset hour
// angle and the coefficients of the hourly distribution from the monthly horizontal radiation;
// the hour step finds the sun's position for the middle of an hour, splits the hour's radiation
// into beam, diffuse and ground-reflected parts (isotropic sky), orients the array surface for
// the array kind and returns the radiation on the array with the terms the array-output model
// needs.
//
// References: Collares-Pereira and Rabl (1979) for the hourly distribution a + b cos(w);
// Duffie and Beckman, "Solar Engineering of Thermal Processes", chapters 1 and 2, for the
// sun's position, the isotropic-sky ratios and the tracking surfaces.
//
// Angles are in degrees in data and in radians only inside these functions; every conversion
// uses the program's degree factor model::kDegToRad (0.017453) and pi is 3.1415927.

#include <array>

#include "core/model/state.h"

namespace pvo::calc {

/// Pi as the calculation uses it.
inline constexpr double kPi = 3.1415927;
/// Hours per radian of hour angle, 24 / pi with the calculation's pi.
inline constexpr double kHoursPerPi = 24.0 / kPi;
/// Solar constant per hour in SI [kJ/m² per hour] and English [Btu/ft² per hour] units.
inline constexpr double kSolarConstantSI = 4871.0;
inline constexpr double kSolarConstantEng = 428.0;
/// Extraterrestrial normal irradiance [W/m²] for the hourly terms, in both unit systems.
inline constexpr double kExtraterrestrialNormalW = 4871.0 / 3.6;
/// Incidence-angle modifier of diffuse and ground-reflected radiation.
inline constexpr double kDiffuseModifier = 0.91;
/// Beam incidence-angle modifier at 0°, 10°, ..., 90°.
inline constexpr std::array<double, 10> kBeamModifierTable = {1.0,   0.999, 0.998, 0.995, 0.986,
                                                              0.964, 0.91,  0.781, 0.49,  0.0};

enum class ArrayKind { FlatPlate = 1, Cpc = 2, OneAxisTracking = 3, TwoAxisTracking = 4 };

/// Orientation of the axis of a compound parabolic concentrator.
enum class CpcAxis { EastWest = 1, NorthSouth = 2 };

/// The array rows of one month, as entered (angles in degrees).
struct ArrayGeometry {
  ArrayKind kind = ArrayKind::FlatPlate;
  double slopeDeg = 0;                  // flat-plate, CPC: "Array slope"
  double azimuthDeg = 0;                // flat-plate, CPC: "Array azimuth(South=0)"
  CpcAxis cpcAxis = CpcAxis::EastWest;  // CPC: "Axis orientation (EW, NS)"
  double concentrationRatio = 1;        // CPC, tracking arrays; 1 for the flat-plate array [-]
  double acceptanceHalfAngleDeg = 0;    // CPC: "Acceptance half-angle"
  double axisSlopeDeg = 0;              // one-axis: "Array axis slope"
  double axisAzimuthDeg = 0;            // one-axis: "Array axis azimuth (South=0)"
};

/// The array surface prepared once per month from ArrayGeometry.
struct ArraySurface {
  ArrayKind kind = ArrayKind::FlatPlate;
  double concentration = 1;  // C [-]
  double cosSlope = 1;       // flat-plate, CPC: cos(beta)
  double sinSlope = 0;       // flat-plate, CPC: sin(beta)
  double azimuthRad = 0;     // flat-plate, CPC: gamma [rad]
  double slopeDeg = 0;       // CPC: slope [degrees] for the north-south projection
  CpcAxis cpcAxis = CpcAxis::EastWest;
  double acceptanceHalfAngleDeg = 0;  // CPC [degrees]
  double axisAzimuthRad = 0;          // one-axis: gamma_a [rad]
  double axisCosSlope = 1;            // one-axis: cos(beta_a)
  double axisSinSlope = 0;            // one-axis: sin(beta_a)
  double axisTanSlope = 0;            // one-axis: tan(beta_a)
};

/// Prepares the surface of a month. A one-axis array whose axis slope is exactly 0 is
/// calculated with an axis slope of 0.1°, which keeps the axis orientation defined.
ArraySurface prepareSurface(const ArrayGeometry& geometry);

/// Where the sun is: in the middle of the hour for the average-day hour step, at any time for
/// other callers.
struct SunPosition {
  double cosZenith = 1;
  double sinZenith = 0;
  double azimuthRad = 0;  // gamma_s, south = 0, west positive
};

/// The surface of the hour: its cos(theta), cos(beta) and the beam acceptance F.
struct SurfaceHour {
  double cosIncidence = 0;
  double cosSlope = 1;
  double acceptance = 1;
};

/// Orients the array surface towards the sun `sun` (tracking arrays), and gives the cosine of
/// the angle of incidence, the surface slope and, for the CPC, the acceptance of the beam.
SurfaceHour orientSurface(const ArraySurface& surface, const SunPosition& sun);

/// Latitude terms, computed once per calculation.
struct Site {
  double latitudeDeg = 0;  // phi [degrees]
  double cosLatitude = 1;  // cos(phi)
  double sinLatitude = 0;  // sin(phi)
};
Site makeSite(double latitudeDeg);

/// What the month step needs besides the site.
struct MonthSunInput {
  int declinationDeg = 0;                   // delta_m [degrees], from the monthly declination table
  double cosDeclination = 1;                // cos(delta_m)
  double sinDeclination = 0;                // sin(delta_m)
  double dailyRadiation = 0;                // H-bar, monthly average daily horizontal radiation
                                            // [kJ/m² per day in SI, Btu/ft² per day in English]
  double solarConstant = kSolarConstantSI;  // I_sc in the unit system of dailyRadiation
  double groundReflectance = 0;             // rho [-]
};

/// The monthly state that the hour steps of the month read.
struct MonthSolar {
  bool sunRises = false;                // false: no hour of the month has radiation
  double extraterrestrialDaily = 1e-5;  // H-bar_0, same unit as dailyRadiation
  double clearnessIndex = 0;            // K-bar_T [-]
  double eccentricity = 0;              // E_0 [-]
  double sunsetHourAngleRad = 0;        // omega_s [rad]
  double a = 0;                         // hourly distribution: r_t ~ a + b cos(omega)
  double b = 0;
  int declinationDeg = 0;  // delta_m [degrees]
  double cosDeclination = 1;
  double sinDeclination = 0;
  double groundReflectance = 0;  // rho [-]
  // Solar azimuth: beyond this hour angle the sun is on the polar side of the east-west
  // line (arccos of tan(delta)/tan(phi)); only when such a crossing exists.
  bool crossesEastWest = false;
  double eastWestHourAngleRad = 0;  // [rad]
};

/// Month step: extraterrestrial radiation, clearness index, sunset hour angle, a and b.
/// A month without sunrise (tan(delta) tan(phi) < -1) keeps H-bar_0 = 1e-5, K-bar_T = 0 and
/// E_0 = 0; a month without sunset is treated with tan(delta) tan(phi) = 0.9999.
MonthSolar solarMonthStep(const Site& site, const MonthSunInput& in);

/// Hour angle of the middle of hour t (1..24, the solar-time interval t - 1 .. t).
struct HourAngle {
  double rad = 0;  // omega [rad]
  double cos = 1;
  double sin = 0;
};
HourAngle hourAngle(int hour);
/// The angle of hourAngle(hour) alone [rad], without its cosine and sine.
double hourAngleRad(int hour);

/// Radiation of one hour on the array (irradiances in W/m²).
struct HourRadiation {
  double incident = 0;         // I_T: on the cell area, with concentration; 0 without sun
  double incidentFlat = 0;     // I_T,flat: on the aperture plane, without concentration
  double irradianceTerm = 0;   // V: replaces the irradiance in the cell-temperature term
  double clearness = 0;        // k_t [-]
  double diffuseFraction = 0;  // d [-]
  double beamRatio = 0;        // R_b [-]
  double totalRatio = 0;       // R [-], with concentration
  double flatRatio = 0;        // R_flat [-]
  double extraterrestrialHorizontal = 0;  // I_0h [W/m²]
  double cosIncidence = 0;                // cos(theta)
  double cosSlope = 1;                    // cos(beta) of the surface this hour
  double acceptance = 0;                  // F: 1 when the beam is accepted, else 0
  double diffuseTerm = 0;                 // D = (1 + cos beta) / (2C) - R_b
  double reflectedTerm = 0;               // E = rho (1 - cos beta) / (2C)
  double concentration = 1;               // C [-]
};

/// Whether the hour of hour angle `omegaRad` [rad] is sunlit in the month: its midpoint is
/// (|omega| <= omega_s in a month with sunrise).
bool sunlitHour(const MonthSolar& month, double omegaRad);

/// The sun's position in the middle of a sunlit hour of the month: cos and sin of the zenith
/// angle and the solar azimuth (Duffie and Beckman eqn 1.6.6 in the quadrant form).
SunPosition sunPosition(const Site& site, const MonthSolar& month, const HourAngle& omega);
/// The same, given the position `mirror` at the hour angle -omega of the same month: the
/// zenith's sine is taken from there when its cosine is the same to the bit.
SunPosition sunPosition(const Site& site, const MonthSolar& month, const HourAngle& omega,
                        const SunPosition& mirror);

/// Hour step for hour t of the month. Without sun (|omega| > omega_s, or a month without
/// sunrise) only `incident` = 0 is meaningful.
HourRadiation radiationHourStep(const Site& site, const MonthSolar& month,
                                const ArraySurface& surface, const HourAngle& omega);

/// The hour step of a sunlit hour with the sun's position `sun` of that hour (sunPosition):
/// what radiationHourStep gives, the sun found beforehand.
HourRadiation radiationHourStep(const MonthSolar& month, const ArraySurface& surface,
                                const HourAngle& omega, const SunPosition& sun);

/// Beam incidence-angle modifier K_b(cos theta), interpolated in kBeamModifierTable; 0 outside
/// 0 <= cos theta <= 1 and from 90° on.
double beamModifier(double cosIncidence);

/// Overall incidence-angle modifier K_tau-alpha of a sunlit hour (incident > 0): the beam part
/// weighted with K_b, diffuse and ground-reflected parts with kDiffuseModifier.
double overallModifier(const HourRadiation& hour);

}  // namespace pvo::calc
