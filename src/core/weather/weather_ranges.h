#pragma once
// The physical range of every monthly weather value, and the one rule that the weather editor
// (on edit, paste, OK and Archive), the calculation and the command-line tool apply to a
// location's record.
//
// A monthly value outside what nature allows (an April temperature of 20000 °C, a negative
// humidity ratio, more radiation than reaches the top of the atmosphere) can only be a typing
// slip or a damaged file; the calculation would turn it into zeros or nonsense without a word.
// The ranges:
//  - daily horizontal radiation: 0 up to the month's mean daily extraterrestrial radiation on
//    a horizontal surface at the record's latitude (Duffie and Beckman, "Solar Engineering of
//    Thermal Processes", eq. 1.10.3, averaged over the days of the month), plus 2 % for other
//    values of the solar constant and the rounding of latitudes, plus 100 kJ/m² (8.8 Btu/ft²)
//    per day for the twilight of months whose sun barely or never rises;
//  - ambient temperature: -90 to 60 °C (-130 to 140 °F), beyond the lowest and highest air
//    temperatures ever observed, let alone monthly means;
//  - humidity ratio: 0 to 0.05 kg/kg (lb/lb), above saturation at a 40 °C dew point;
//  - ground reflectance: 0 to 1.
// Radiation and temperature are checked in the record's unit system with the program's own
// factors (1 Btu/ft² = 1 / 0.088 kJ/m², °F = 1.8 °C + 32), so a record is valid in both unit
// systems or in neither (up to six-byte-real rounding at the very bounds).
//
// The weather editor stores -999 in a cell the user empties: a missing value. The editor keeps
// it; the calculation refuses a record in which a quantity it reads (radiation, temperature,
// reflectance) is missing. The humidity ratio is not used by the calculation, so a missing one
// does not stop it (a humidity ratio outside its range does: the record is damaged).

#include <optional>
#include <string>

#include "core/model/datarec.h"
#include "core/model/state.h"
#include "core/model/units.h"

namespace pvo::weather {

/// The value an emptied cell of the weather editor stores: no data.
inline constexpr double kMissingWeatherValue = -999;

/// The solar constant of the radiation bound [W/m²] (Duffie and Beckman, section 1.2).
inline constexpr double kBoundSolarConstantW = 1367.0;
/// Margin of the radiation bound over the month's extraterrestrial radiation [-].
inline constexpr double kRadiationBoundFactor = 1.02;
/// Allowance of the radiation bound for twilight [kJ/m² per day].
inline constexpr double kTwilightAllowanceKJ = 100.0;
/// Range of monthly mean ambient temperatures [°C].
inline constexpr double kLowestTemperatureC = -90.0;
inline constexpr double kHighestTemperatureC = 60.0;
/// Highest humidity ratio [kg/kg].
inline constexpr double kHighestHumidityRatio = 0.05;

/// Daily extraterrestrial radiation on a horizontal surface [kJ/m² per day] at `latitudeDeg`
/// on day `dayOfYear` (1..365): H0 = (24 x 3600 G_sc / pi) (1 + 0.033 cos(360 n / 365))
/// (cos phi cos delta sin omega_s + omega_s sin phi sin delta) (Duffie and Beckman eq. 1.10.3,
/// with eq. 1.4.1b for the distance to the sun and Cooper's eq. 1.6.1a for the declination);
/// 0 on a day without sunrise.
double dailyExtraterrestrialKJ(double latitudeDeg, int dayOfYear);

/// The mean of dailyExtraterrestrialKJ over the days of `month` (1..12) of a 365-day year
/// [kJ/m² per day].
double monthlyExtraterrestrialKJ(double latitudeDeg, int month);

/// The upper bound of the daily horizontal radiation of `month` (1..12) at `latitudeDeg`
/// [kJ/m² per day]: kRadiationBoundFactor x monthlyExtraterrestrialKJ + kTwilightAllowanceKJ.
double radiationHighKJ(double latitudeDeg, int month);

/// The radiation bounds of months 1..12 at `latitudeDeg`, computed once for the latitude.
model::RadiationBounds radiationBounds(double latitudeDeg);

/// A closed range of values in the record's unit system.
struct WeatherRange {
  double low = 0;
  double high = 0;
};

/// The range of grid column `column` (1 radiation, 2 temperature, 3 humidity ratio,
/// 4 reflectance) in `month` (1..12) at `latitudeDeg`, in `units`. A latitude outside
/// -90..90 is taken at the nearer pole for the radiation bound.
WeatherRange weatherRange(int column, int month, double latitudeDeg, model::UnitSystemType units);

/// A value of a record that is no possible weather.
struct WeatherProblem {
  int month = 0;   // 1..12; 0 for the latitude
  int column = 0;  // grid column 1..4; 0 for the latitude
  double value = 0;
  WeatherRange range;
  bool missing = false;  // the value is kMissingWeatherValue (an emptied cell)

  /// 'The weather data of "NAME" has no valid "Temp." for April (20000.0 °C); it must lie
  /// between -90.0 and 60.0 °C.' and so on; the radiation bound says what it is, a missing value
  /// says it is missing. `name` is the location's name as stored (Windows-1252).
  std::string message(const std::string& name, model::UnitSystemType units) const;
};

/// The problem of `value` as month `month`'s value of column `column` of a record at
/// `latitudeDeg` in `units`: nothing when it lies in the range or is the missing marker.
std::optional<WeatherProblem> checkWeatherValue(int month, int column, double value,
                                                double latitudeDeg, model::UnitSystemType units);

/// The first problem of a record (in `units`), month by month, column by column, its latitude
/// first: a latitude outside -90..90, a value outside its range, and a missing value when
/// `missingAllowed` is false (for the humidity ratio only when `missingHumidityAllowed` is also
/// false). Nothing when the record is sound.
std::optional<WeatherProblem> findWeatherProblem(const model::DataRec& rec,
                                                 model::UnitSystemType units, bool missingAllowed,
                                                 bool missingHumidityAllowed = true);

/// findWeatherProblem with the radiation bounds of the record's latitude given (`bounds`
/// belongs to rec.Latitude): the same answer, without a year of extraterrestrial radiation.
std::optional<WeatherProblem> findWeatherProblem(const model::DataRec& rec,
                                                 model::UnitSystemType units, bool missingAllowed,
                                                 bool missingHumidityAllowed,
                                                 const model::RadiationBounds& bounds);

/// Refuses a record the calculation cannot use: a value outside its range, or a missing
/// radiation, temperature or reflectance. `name` is the location's name as stored
/// (Windows-1252). Throws pvo::InputError with WeatherProblem::message().
void checkWeatherForCalculation(const model::DataRec& rec, model::UnitSystemType units,
                                const std::string& name);

/// The same check with the radiation bounds kept in `bounds`: they are computed when they
/// belong to another latitude than the record's, and reused otherwise.
void checkWeatherForCalculation(const model::DataRec& rec, model::UnitSystemType units,
                                const std::string& name, model::RadiationBounds& bounds);

}  // namespace pvo::weather
