#pragma once
// The hourly check: the same system simulated hour by hour over an hourly typical-year weather
// file (EPW), next to the monthly average-day method, so that an engineer sees how far the
// method's correlations (diffuse fraction, hourly distribution, utilizability) are from an
// hour-by-hour account of the same year at the same site.
//
// The hourly simulation reads the EPW's own global, direct-normal and diffuse irradiance,
// dry-bulb temperature and albedo, and models the same array (flat plate, CPC with its
// acceptance test, one-axis and two-axis tracking), the same incidence-angle modifiers, the
// same cell-temperature relation, power tracking and conditioning, and the same hourly load
// table. Nothing here changes what the monthly calculation gives: the method's side of the
// comparison is the ordinary Calculate run on a copy of the state.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/load/measured_load.h"
#include "core/model/state.h"
#include "core/weather/epw_import.h"
#include "core/weather/weather_year.h"

namespace pvo::hourly {

/// One hour of an EPW year as the simulation reads it (missing values already filled).
struct EpwHour {
  int year = 0;         // the record's year (a typical year keeps each month's own)
  int month = 1;        // 1..12
  int day = 1;          // 1..31
  int hour = 1;         // 1..24: the hour ending at this clock time (local standard time)
  double ghiWh = 0;     // global horizontal irradiation [Wh/m²]
  double dniWh = 0;     // direct normal irradiation [Wh/m²]
  double dhiWh = 0;     // diffuse horizontal irradiation [Wh/m²]
  double dryBulbC = 0;  // [°C]
  double albedo = 0.2;  // ground reflectance [-]
};

/// A typical year of 8760 hours (a non-leap year: 29 February, when present, is left out).
struct EpwYear {
  weather::EpwLocation location;  // latitude, longitude, time zone from the LOCATION line
  std::string path;               // the file, for messages
  std::vector<EpwHour> hours;     // 8760, January 1 hour 1 first
  bool leapDaySkipped = false;
  std::vector<std::string> notes;  // e.g. how many values were missing and filled
  /// The file's own monthly means as a weather record made from it holds them (English units,
  /// the importer's rules: weather::parseEpw).
  model::DataRec monthlyMeans;
};

/// Reads an EPW file (plain or gzip). Throws pvo::FileError naming the file, the line and the
/// cause for anything that is not a full year of hourly data.
EpwYear readEpwYear(const std::string& path);
EpwYear parseEpwYear(std::string_view text, const std::string& path);

/// The hours of a weather year of any format (weather_year.h), filled as for EPW. Throws
/// pvo::FileError when the year has no direct-normal and diffuse columns.
EpwYear hourlyYearOf(const weather::WeatherYear& weatherYear, const std::string& path);
/// Reads a weather file of any format (plain or gzip): an EPW as readEpwYear() does, the
/// others through weather::parseWeatherYear() and hourlyYearOf().
EpwYear readWeatherHours(const std::string& path);
EpwYear parseWeatherHours(std::string_view text, const std::string& path);

enum class SkyModel { Isotropic, Perez };

/// Energy of a month or of the year [kWh].
struct Energy {
  double solarKWh = 0;        // solar energy on the array aperture
  double arrayKWh = 0;        // array output (after power tracking)
  double directKWh = 0;       // conditioned output used by the load directly
  double sellKWh = 0;         // sold to the utility, or dumped (stand-alone)
  double buyKWh = 0;          // bought from the utility, or not met (stand-alone)
  double loadKWh = 0;         // the load
  double conditionedKWh = 0;  // array output after power conditioning: the PV output on site
  // Battery storage (hourly sides only): energy into the battery (before its efficiency) and
  // out of it to the load, and the hours that end with it empty or full.
  double chargeKWh = 0;
  double dischargeKWh = 0;
  int emptyHours = 0;
  int fullHours = 0;
};

/// Self-consumption: the share of the PV output used on site, directly or through the
/// battery (its losses included), 1 - sold / conditioned output [%]; NaN without output.
double SelfConsumptionPct(const Energy& e);
/// Self-sufficiency: the share of the load the PV output covers, 1 - bought / load [%]; NaN
/// without load.
double SelfSufficiencyPct(const Energy& e);

/// The energy flows of one hour [Wh].
struct HourFlow {
  int month = 0, day = 0, hour = 0;
  double solarWh = 0;        // on the aperture
  double arrayWh = 0;        // array output after power tracking
  double conditionedWh = 0;  // after power conditioning
  double directWh = 0;       // conditioned output used by the load in this hour
  double sellWh = 0;         // sold or dumped
  double buyWh = 0;          // bought or not met
  double loadWh = 0;
  double chargeWh = 0;     // into the battery (before its efficiency)
  double dischargeWh = 0;  // out of the battery to the load
  double storedWh = 0;     // the battery's charge at the end of the hour
  double planeWhM2 = 0;    // irradiation on the array plane [Wh/m²]
};

/// [0] the year, [1..12] the months.
using EnergyTable = std::array<Energy, 13>;

/// The ratio of the monthly method's value of one quantity to the hourly simulation's, as
/// percentages (method / hourly - 1) x 100: the lowest and highest over the months in which both
/// sides have some, and the year's.
struct ErrorBar {
  std::string quantity;  // "array output", "sold energy" (or "excess energy"), "bought energy"
  double minMonthPct = 0;
  double maxMonthPct = 0;
  double yearPct = 0;
  /// False when the location's weather data differs from the EPW's own monthly means (see
  /// compareWeather): the bar then holds the weather data's difference besides the method's.
  bool methodAlone = true;
  std::string line;  // "array output: monthly method within -x % .. +y % of the hourly
                     //  simulation per month, z % over the year", and when !methodAlone
                     //  "; not the method's alone: the weather data differs in Jan, Mar"
};

/// A month in which the location's weather data (the monthly method's input) and the EPW's own
/// monthly means differ by more than kRadiationDifferencePct or kTemperatureDifferenceC.
struct WeatherDifference {
  int month = 0;             // 1..12
  double radiationPct = 0;   // (location / EPW - 1) x 100 of the daily horizontal radiation
  double temperatureC = 0;   // location - EPW of the mean ambient temperature [K]
  bool radiation = false;    // |radiationPct| > kRadiationDifferencePct
  bool temperature = false;  // |temperatureC| > kTemperatureDifferenceC
};
/// Differences beyond these are the weather data's, not the method's: the monthly radiation of
/// typical years of one site made from overlapping periods agrees within a few per cent.
inline constexpr double kRadiationDifferencePct = 3.0;
inline constexpr double kTemperatureDifferenceC = 1.5;

/// The months in which `rec` (in `units`) and the EPW's means `epwMeans` (English units) differ
/// by more than the limits above, in month order. Radiation is compared in Btu/ft² (the SI
/// value times the program's 0.088), temperature in °C.
std::vector<WeatherDifference> compareWeather(const model::DataRec& rec,
                                              model::UnitSystemType units,
                                              const model::DataRec& epwMeans);

/// The whole comparison.
struct HourlyCheck {
  EnergyTable method;     // the monthly method (Calculate on a copy of the state)
  EnergyTable isotropic;  // hourly, isotropic sky
  EnergyTable perez;      // hourly, Perez 1990 sky
  ErrorBar isotropicBar;  // array output
  ErrorBar perezBar;
  ErrorBar isotropicSellBar;  // sold (or excess) energy: what the utility pays for
  ErrorBar perezSellBar;
  ErrorBar isotropicBuyBar;  // bought energy: what the load pays for
  ErrorBar perezBuyBar;
  std::vector<WeatherDifference> weatherDifferences;  // empty: the weather data agree
  std::array<int, 13> shiftHours{};   // [1..12]: the shift applied to the month's time stamps
  std::string shiftNote;              // "months 1, 4, 5 shifted by +1 h", or empty
  std::vector<std::string> warnings;  // e.g. the EPW's latitude differs from the location's
  std::vector<std::string> notes;     // what the check took (e.g. a measured load)
  bool battery = false;               // the system stores energy in a battery
  bool standAlone = false;            // off the grid: the excess is dumped, the shortfall not met
  /// Every hour of the two runs, when asked for (CheckOptions::keepHours).
  std::vector<HourFlow> isotropicHours;
  std::vector<HourFlow> perezHours;
};

/// A measured load for the check: the average days and spread the method takes, and the
/// series hour by hour over the simulated year's calendar.
struct CheckLoad {
  std::string name;             // the series, for the notes
  load::MeasuredLoad series;    // its average days and spread (input::storeMeasuredLoad)
  std::vector<double> hourlyW;  // 8760 values, January 1 hour 1 first
  int daysFromTable = 0;        // days of the year the series has not (their month's average)
  std::string years;            // the series' years, "2022" or "2021-2023"
};

/// The check's load from a measured series (`name` names it in the notes).
CheckLoad checkLoadOf(const load::MeasuredLoad& measured, const std::string& name);

struct CheckOptions {
  /// The load of both sides: the method takes the series' average days and spread, the
  /// hourly simulation the series hour by hour. Null: the design's load table.
  const CheckLoad* load = nullptr;
  /// Keep every hour of both hourly runs (HourlyCheck::isotropicHours, perezHours).
  bool keepHours = false;
};

/// Runs the check for the current system and array kind of `state` (which is not changed).
/// Throws pvo::InputError for inputs the calculation refuses, as Calculate does.
HourlyCheck RunHourlyCheck(const model::ProgramState& state, const EpwYear& year,
                           const CheckOptions& options = {});

}  // namespace pvo::hourly
