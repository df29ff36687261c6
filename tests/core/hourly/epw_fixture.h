#pragma once
// Synthetic EPW files for the hourly check's tests, written in code: the header lines of the
// format, then one line per hour whose values a function of (month, day, hour) gives.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>

#include "core/calc/calc_inputs.h"
#include "core/calc/performance.h"
#include "core/hourly/epw_sun.h"
#include "core/hourly/hourly_sun.h"

namespace pvo::testing {

/// What one synthetic hour holds; a field given as text is written as it stands (missing
/// markers, damaged numbers).
struct EpwValues {
  double ghi = 0, dni = 0, dhi = 0;
  double dryBulbC = 10;
  double albedo = 0.2;
  std::string ghiText, dniText, dhiText, dryBulbText, albedoText;
};

using EpwHourFn = std::function<EpwValues(int month, int day, int hour)>;

struct EpwSite {
  double latitudeDeg = 40;
  double longitudeDeg = -105;
  double timeZoneH = -7;
};

inline std::string epwNumber(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

/// The full text of an EPW file; `leap` adds 29 February.
inline std::string makeEpw(const EpwSite& site, const EpwHourFn& fn, bool leap = false) {
  std::string t = "LOCATION,Testville,CO,USA,TMY3,999999," + epwNumber(site.latitudeDeg) + "," +
                  epwNumber(site.longitudeDeg) + "," + epwNumber(site.timeZoneH) + ",1600\n";
  t += "DESIGN CONDITIONS,0\nTYPICAL/EXTREME PERIODS,0\nGROUND TEMPERATURES,0\n"
       "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\nCOMMENTS 1,synthetic\nCOMMENTS 2,synthetic\n"
       "DATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31\n";
  for (int m = 1; m <= 12; ++m) {
    const int days = (m == 2 && leap) ? 29 : calc::kDaysInMonth[static_cast<std::size_t>(m)];
    for (int d = 1; d <= days; ++d) {
      for (int h = 1; h <= 24; ++h) {
        const EpwValues v = fn(m, d, h);
        const auto pick = [](const std::string& text, double value) {
          return text.empty() ? epwNumber(value) : text;
        };
        t += "1999," + std::to_string(m) + "," + std::to_string(d) + "," + std::to_string(h) +
             ",60,?9?9?9?9E0?9?9?9*9*9?9*9*9?9?9?9*_*9*9*9*9*9," + pick(v.dryBulbText, v.dryBulbC) +
             ",0.0,50,83000,0,1415,300," + pick(v.ghiText, v.ghi) + "," + pick(v.dniText, v.dni) +
             "," + pick(v.dhiText, v.dhi) +
             ",0,0,0,0,180,2.0,5,5,16.1,77777,9,999999999,10,0.1,0,88," +
             pick(v.albedoText, v.albedo) + ",0,1.0\n";
      }
    }
  }
  return t;
}

/// A year of average days as the monthly method pictures them: every day of a month has the
/// same clearness index kBar, the hour's clearness follows the Collares-Pereira and Rabl
/// distribution (a + b cos omega) kBar, and the diffuse fraction the method's cubic in the
/// hour's clearness. The sun is the hourly simulation's (epw_sun.h) for the year 1999 that
/// makeEpw writes; the distribution's shape takes the day's sunset hour angle from Spencer's
/// declination. `shiftedMonths[m]` moves the month's sun by whole hours (a file whose time
/// stamps are off).
inline EpwHourFn averageDayYear(const EpwSite& site, double kBar,
                                std::array<int, 13> shiftedMonths = {}) {
  weather::EpwLocation loc;
  loc.latitudeDeg = site.latitudeDeg;
  loc.longitudeDeg = site.longitudeDeg;
  loc.timeZoneH = site.timeZoneH;
  loc.elevationM = 1600;  // as makeEpw writes
  const hourly::SunSite sunSite = hourly::makeSunSite(loc);
  const hourly::EpwSunSite epwSite = hourly::makeEpwSunSite(loc);
  hourly::EpwSunCursor cursor;  // makeEpw asks for the hours in order: one new day at a time
  return [=](int m, int d, int h) mutable {
    const hourly::SunDay day = hourly::spencerDay(hourly::dayOfYear(m, d));
    const hourly::EpwHourSun hourSun = hourly::epwHourSun(
        epwSite, cursor, 1999, m, d, h, shiftedMonths[static_cast<std::size_t>(m)]);
    const hourly::HourSun& sun = hourSun.sun;
    EpwValues v;
    // The method's daily temperature course about the month's mean 5 + m °C.
    v.dryBulbC = 5 + m + (25.8 * kBar - 5.21) * calc::temperatureShape(h);
    if (!sun.up) return v;
    const double ws = hourly::sunsetHourAngle(sunSite, day);
    const double a = 0.409 + 0.5016 * std::sin(ws - 1.047);
    const double b = 0.6609 - 0.4767 * std::sin(ws - 1.047);
    const double kt = (a + b * std::cos(sun.hourAngleRad)) * kBar;
    const double i0h = 1353.0 / 1367.0 * hourSun.extraterrestrialNormalW * sun.cosZenith;
    const double diffuse = std::clamp(((-1.76 * kt + 3.372) * kt - 3.023) * kt + 1.317, 0.0, 1.0);
    v.ghi = kt * i0h * sun.sunlitFraction;
    v.dhi = diffuse * v.ghi;
    v.dni = (v.ghi - v.dhi) / sun.cosZenith;
    return v;
  };
}

}  // namespace pvo::testing
