#pragma once
// The sun of each hour of an EPW year by the solar position algorithm (solar_position.h): for
// the record's own date (typical years are spliced from months of different years, and each
// month keeps its year), at the instant the hour's energy represents. An EPW hour h holds the
// energy received from h - 1 to h local standard time; the sun is placed at the middle of the
// hour or, in the sunrise and sunset hours, at the middle of the part of the hour in which the
// sun's centre is above the horizon (the geometric horizon, without refraction). The position
// is the apparent one seen from the site: parallax and the refraction of the standard
// atmosphere at the site's elevation, as the weather data's producer computed its
// extraterrestrial fields (refraction lifts a low winter sun by a few tenths of a degree, which
// at Anchorage in December is 0.0025 in cos(theta_z) at midday).
//
// ΔT for each month from defaultDeltaT (Espenak and Meeus): a few seconds off moves the sun by
// a few hundred-thousandths of a degree.

#include "core/hourly/hourly_sun.h"
#include "core/hourly/solar_position.h"
#include "core/weather/epw_import.h"

namespace pvo::hourly {

/// The site of an EPW file for the sun.
struct EpwSunSite {
  SpaSite site;          // latitude, longitude, elevation; no refraction (pressure 0)
  double timeZoneH = 0;  // [h from UT], east positive
  double latitudeRad = 0;
};
EpwSunSite makeEpwSunSite(const weather::EpwLocation& location);

/// The date-dependent nodes last used, kept by the caller across the hours of a year so that
/// each day's nodes are computed once (a new day costs one ephemeris).
struct EpwSunCursor {
  bool valid = false;
  SunDayNodes nodes;
};

/// The sun of one EPW hour, and the extraterrestrial normal irradiance of its instant.
struct EpwHourSun {
  HourSun sun;
  double extraterrestrialNormalW = 0;  // 1367 W/m² / R² [W/m²]
};

/// The sun of the EPW hour `hour` (1..24, the hour ending at that local standard time) of
/// `year`-`month`-`day`, its time stamp moved by `shiftH` hours (the sun of stamp t is looked
/// up at t + shiftH). A year outside 1..9999 (a file without one) is taken as 2000.
EpwHourSun epwHourSun(const EpwSunSite& site, EpwSunCursor& cursor, int year, int month, int day,
                      int hour, double shiftH);

}  // namespace pvo::hourly
