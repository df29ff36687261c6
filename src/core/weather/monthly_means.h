#pragma once
// The monthly means a weather record holds, gathered hour by hour from an hourly year. Every
// hourly format is summed by this one rule, so that a site gives the same record whichever
// service's file it comes from:
//  - daily horizontal radiation: for each hour of the day, the mean of its valid values over
//    the month's days, summed over the day (a missing hour is filled by the same hour of the
//    other days, not by the day's mean);
//  - dry-bulb and dew-point temperature: the means of the valid values;
//  - humidity ratio: the mean of each hour's ratio from its dew point and its station pressure
//    (psychrometrics.h; the standard atmosphere's pressure at the site's elevation where the
//    hour has none);
//  - ground reflectance: the mean of the valid albedo values, 0.2 in a month without any.
// A value outside what the quantity can physically take counts as missing.

#include <array>
#include <optional>
#include <string>

#include "core/model/datarec.h"

namespace pvo::weather {

class MonthlyMeans {
 public:
  /// `elevationM` gives the pressure an hour without a valid one is taken at.
  explicit MonthlyMeans(double elevationM);

  /// One hour (`hour` 1..24, the hour ending at that local standard time) of month `month`
  /// (1..12). Temperatures [°C], pressure [Pa], radiation [Wh/m²], albedo [-].
  void add(int month, int hour, std::optional<double> dryBulbC, std::optional<double> dewPointC,
           std::optional<double> pressurePa, std::optional<double> globalWh,
           std::optional<double> albedo);

  /// Writes H9, T9, T8, W9 and rho of months 1..12 of `rec` (English units). Throws
  /// pvo::FileError naming `path` and the month when a month holds no valid value of a
  /// quantity the record needs.
  void store(model::DataRec& rec, const std::string& path) const;

 private:
  struct Month {
    std::array<double, 25> globalWh{};  // sums per hour of the day, index 1..24 [Wh/m²]
    std::array<int, 25> globalCount{};
    double dryBulbC = 0;
    int dryBulbCount = 0;
    double dewPointC = 0;
    double humidityRatio = 0;  // [kg/kg]
    int dewPointCount = 0;
    double albedo = 0;
    int albedoCount = 0;
  };
  std::array<Month, 13> months_{};
  double pressureFallbackPa_;
};

/// [°F] from [°C].
inline double fahrenheit(double celsius) {
  return celsius * 1.8 + 32.0;
}

}  // namespace pvo::weather
