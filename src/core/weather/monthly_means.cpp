/*
 * Gathers an hourly year into per-month sums and counts, then turns them into the monthly means of
 * a weather record. add() takes one hour at a time, in any order, and counts each quantity on its
 * own only when its value lies inside its plausible range. store() runs after the last hour and
 * throws on the first month that lacks an hour's radiation or a temperature. Pressure is never
 * averaged: it only enters each hour's humidity ratio, with the standard pressure at the elevation
 * taken when it is missing or out of range.
 */
#include "core/weather/monthly_means.h"

#include "core/model/errors.h"
#include "core/model/real48.h"
#include "core/weather/epw_import.h"
#include "core/weather/psychrometrics.h"

namespace pvo::weather {

// The fallback pressure depends only on the elevation, so it is worked out once for every hour
// that needs it.
MonthlyMeans::MonthlyMeans(double elevationM)
    : pressureFallbackPa_(standardPressurePa(elevationM)) {}

void MonthlyMeans::add(int month, int hour, std::optional<double> dryBulb,
                       std::optional<double> dewPoint, std::optional<double> pressure,
                       std::optional<double> global, std::optional<double> albedo) {
  // A bad month or hour drops the whole hour. Index 0 of months_ and of the hourly arrays is never
  // used, so the 1-based values index them directly.
  if (month < 1 || month > 12 || hour < 1 || hour > 24) return;
  Month& s = months_[static_cast<std::size_t>(month)];
  if (dryBulb && *dryBulb > -70.0 && *dryBulb < 70.0) {
    s.dryBulbC += *dryBulb;
    ++s.dryBulbCount;
  }
  // The pressure is checked here because only the dew-point step uses it. A missing pressure never
  // keeps a valid dew point from counting.
  if (!pressure || *pressure <= 31000.0 || *pressure >= 120000.0) pressure = pressureFallbackPa_;
  if (dewPoint && *dewPoint > -70.0 && *dewPoint < 70.0) {
    s.dewPointC += *dewPoint;
    // The humidity ratio shares dewPointCount, so its mean runs over exactly the hours with a
    // valid dew point.
    s.humidityRatio += humidityRatioFromDewPoint(*dewPoint, *pressure);
    ++s.dewPointCount;
  }
  if (global && *global >= 0.0 && *global < 9999.0) {
    s.globalWh[static_cast<std::size_t>(hour)] += *global;
    ++s.globalCount[static_cast<std::size_t>(hour)];
  }
  if (albedo && *albedo > 0.0 && *albedo <= 1.0) {
    s.albedo += *albedo;
    ++s.albedoCount;
  }
}

void MonthlyMeans::store(model::DataRec& rec, const std::string& path) const {
  using model::Real48;
  static constexpr std::array<const char*, 12> kMonthNames = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  for (int mo = 1; mo <= 12; ++mo) {
    const Month& s = months_[static_cast<std::size_t>(mo)];
    const auto missing = [&](const std::string& what) {
      throw FileError(path, path + ": " + kMonthNames[static_cast<std::size_t>(mo - 1)] +
                                " holds no valid " + what + " value");
    };
    // Example: if hour 12 has 30 valid values summing to 15000 Wh/m², it adds 500 to the day. The
    // day is the sum of 24 such hourly means.
    double dailyWh = 0;
    for (std::size_t h = 1; h <= 24; ++h) {
      if (s.globalCount[h] == 0)
        missing("global horizontal radiation for hour " + std::to_string(h));
      dailyWh += s.globalWh[h] / s.globalCount[h];
    }
    // These checks run only after all 24 hours pass, so a month missing both radiation and
    // temperatures reports the radiation hour.
    if (s.dryBulbCount == 0) missing("dry-bulb temperature");
    if (s.dewPointCount == 0) missing("dew-point temperature");
    const auto idx = static_cast<std::size_t>(mo);
    rec.H9[idx] = Real48::fromDouble(dailyWh / kWhPerM2PerBtuPerFt2);
    rec.T9[idx] = Real48::fromDouble(fahrenheit(s.dryBulbC / s.dryBulbCount));
    rec.T8[idx] = Real48::fromDouble(fahrenheit(s.dewPointC / s.dewPointCount));
    rec.W9[idx] = Real48::fromDouble(s.humidityRatio / s.dewPointCount);
    rec.rho[idx] = Real48::fromDouble(s.albedoCount > 0 ? s.albedo / s.albedoCount : 0.2);
  }
}

}  // namespace pvo::weather
