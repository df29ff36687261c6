#pragma once
// The sun's position to a few ten-thousandths of a degree: the solar position algorithm of
// I. Reda and A. Andreas, "Solar Position Algorithm for Solar Radiation Applications", National
// Renewable Energy Laboratory, NREL/TP-560-34302 (2003, revised 2008); Solar Energy 76(5),
// 577-589 (2004). It follows J. Meeus, "Astronomical Algorithms" (1998): the Earth's
// heliocentric position from the truncated VSOP87 series, nutation, aberration and the
// apparent sidereal time give the sun's geocentric right ascension and declination; the
// parallax of the observer's place on the Earth (topocentric correction) and the atmospheric
// refraction at the site's pressure and temperature give the zenith and azimuth seen there.
// The report states an uncertainty of ±0.0003° for the years -2000 to 6000.
//
// Time: the clock time is Universal Time (UT1; the difference to UTC, under 0.9 s, is left
// out). The ephemeris part runs on Terrestrial Time, TT = UT + ΔT. ΔT only moves the sun along
// its yearly path, by 0.04 arcsec (1.1e-5°) a second: the default from the Espenak and Meeus
// polynomials, within a few seconds of the observed value since 1900, is ample here.
//
// Equation numbers below are the report's. Angles are in degrees in the structs, radians only
// inside the functions.

#include <cmath>

namespace pvo::hourly {

/// The first and last year the algorithm is stated for, and the largest |ΔT| [s] (the report's
/// table of inputs, with the ±0.0003° above).
inline constexpr int kSunFirstYear = -2000;
inline constexpr int kSunLastYear = 6000;
inline constexpr double kSunMaxDeltaTS = 8000;

/// The observer [degrees, m, mbar, °C].
struct SpaSite {
  double latitudeDeg = 0;      // north positive
  double longitudeDeg = 0;     // east positive
  double elevationM = 0;       // above sea level
  double pressureMbar = 1013;  // annual mean local pressure, for refraction
  double temperatureC = 12;    // annual mean local temperature, for refraction
};

/// Everything the algorithm finds for one instant.
struct SolarPosition {
  double julianDay = 0;                  // JD of the instant (UT) [days], eq. 4
  double julianEphemerisDay = 0;         // JDE = JD + ΔT / 86400 [days], eq. 5
  double heliocentricLongitudeDeg = 0;   // L of the Earth, 0..360, eq. 9-12
  double heliocentricLatitudeDeg = 0;    // B of the Earth
  double radiusAu = 0;                   // R, Earth-Sun distance [AU]
  double nutationLongitudeDeg = 0;       // Δψ, eq. 22
  double nutationObliquityDeg = 0;       // Δε, eq. 23
  double obliquityDeg = 0;               // true obliquity of the ecliptic ε, eq. 25
  double apparentLongitudeDeg = 0;       // apparent sun longitude λ, eq. 27
  double siderealTimeDeg = 0;            // apparent sidereal time at Greenwich ν, eq. 29
  double rightAscensionDeg = 0;          // geocentric α, 0..360, eq. 30
  double declinationDeg = 0;             // geocentric δ, eq. 31
  double hourAngleDeg = 0;               // observer's local hour angle H, 0..360, eq. 32
  double topocentricDeclinationDeg = 0;  // δ', eq. 39
  double topocentricHourAngleDeg = 0;    // H', eq. 40
  double elevationDeg = 0;               // topocentric elevation with refraction e, eq. 43
  double zenithDeg = 0;                  // topocentric zenith θ = 90 - e, eq. 44
  double azimuthDeg = 0;         // topocentric azimuth Φ, from north eastward, 0..360, eq. 46
  double equationOfTimeMin = 0;  // apparent minus mean solar time [min], eq. A1
};

/// Julian day [days] of a date of the proleptic Gregorian calendar (ISO 8601; astronomical
/// year numbering, year 0 is 1 BC) whose day may carry the fraction of the day in UT: eq. 4
/// with the Gregorian correction B for every date (the report takes dates before 15 October
/// 1582 in the Julian calendar, B = 0; here they are ISO dates as written).
double julianDay(int year, int month, double dayWithFraction);

/// ΔT = TT - UT [s] for a decimal year, from the polynomial expressions of F. Espenak and
/// J. Meeus, "Five Millennium Canon of Solar Eclipses: -1999 to +3000", NASA/TP-2006-214141
/// (2006), section 2.6: one piece for each span (-500..500, 500..1600, 1600..1700, ... 2050..2150)
/// and their long-term parabola -20 + 32 u², u = (y - 1820) / 100, before -500 and after 2150.
double defaultDeltaT(double decimalYear);

/// The full algorithm for the instant `julianDayUt` [days, UT], ΔT `deltaTS` [s], at `site`.
SolarPosition solarPosition(double julianDayUt, double deltaTS, const SpaSite& site);

/// Angle of incidence [degrees] of the sun at topocentric zenith `zenithDeg` and azimuth
/// `azimuthDeg` (from north eastward) on a plane of slope `slopeDeg` whose azimuth
/// `surfaceAzimuthDeg` is measured from south, west positive (eq. 47).
double incidenceAngleDeg(double zenithDeg, double azimuthDeg, double slopeDeg,
                         double surfaceAzimuthDeg);

/// The parts of the algorithm that depend on the date only, at 0 h TT of three consecutive days:
/// the report's device for sunrise, transit and sunset (appendix A.2), used here for every
/// hour of a day. Node k (0, 1, 2) is at JDE = `julianDayAt0` + k - 1.
struct SunDayNodes {
  double julianDayAt0 = 0;           // 0 h UT of the middle day [days]
  double deltaTS = 0;                // [s]
  double rightAscensionDeg[3] = {};  // 0..360 each
  double declinationDeg[3] = {};
  double radiusAu[3] = {};
  double nutationInRightAscensionDeg[3] = {};  // Δψ cos ε
};

/// The nodes of the day whose 0 h UT is `julianDayAt0`.
SunDayNodes sunDayNodes(double julianDayAt0, double deltaTS);

/// The nodes of the day after `today`'s, with one new ephemeris: the same values as
/// sunDayNodes(today.julianDayAt0 + 1, today.deltaTS).
SunDayNodes nextDayNodes(const SunDayNodes& today);

/// The sun at `julianDayUt` within (or a little around) the nodes' middle day, from α, δ, R and
/// Δψ cos ε interpolated over the three nodes (eq. A.2's three-point formula; within 1e-5° of the
/// full algorithm) and the instant's own sidereal time, parallax and refraction. Only the fields
/// from the right ascension on, and R, are filled.
SolarPosition interpolatedSolarPosition(const SunDayNodes& nodes, double julianDayUt,
                                        const SpaSite& site);

}  // namespace pvo::hourly
