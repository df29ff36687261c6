#pragma once
// One hourly weather year, whatever service wrote its file, and the readers of the formats
// those services publish:
//  - EPW (EnergyPlus weather format; epw_import.h). The typical years of the European
//    Commission's PVGIS tool also come as EPW, but their rows are in UTC although the LOCATION
//    line gives a time zone: such a file (recognised by its "Irradiance Time Offset" comment)
//    is read as UTC.
//  - PVGIS typical year as CSV: "Latitude (decimal degrees): ...", "Longitude ...",
//    "Elevation (m): ...", the months' source years after "month,year", then a header row
//    "time(UTC),T2m,RH,G(h),Gb(n),Gd(h),IR(h),WS10m,WD10m,SP" and one row per hour stamped
//    "YYYYMMDD:HHMM" (UTC), then a legend. T2m [°C], RH [%], irradiances [W/m²], SP [Pa].
//  - PVGIS typical year as JSON: inputs.location (latitude, longitude, elevation),
//    outputs.months_selected ({month, year}) and outputs.tmy_hourly (one object per hour with
//    the CSV's columns as keys).
//  - NSRDB Physical Solar Model CSV (versions 3 and 4): a line of metadata names, a line of
//    their values (Latitude, Longitude, Time Zone, Elevation, ...), a header row (Year, Month,
//    Day, Hour, Minute, GHI, DNI, DHI, Temperature, Dew Point or Relative Humidity, Pressure
//    [mbar], Surface Albedo, ...), then rows every 30 or 60 minutes in local standard time,
//    each stamped at the start of its interval. The rows of each clock hour are averaged.
//  - TMY3 CSV (Wilcox and Marion 2008, NREL/TP-581-43156): a site line (USAF number, name,
//    state, time zone, latitude, longitude, elevation), a header, then 8760 rows stamped
//    "MM/DD/YYYY,HH:MM" with the end of the hour in local standard time (01:00 .. 24:00).
//  - TMY2 (Marion and Urban 1995, "User's Manual for TMY2s"): a header line (WBAN number,
//    city, state, time zone, latitude and longitude in degrees and minutes, elevation) and 8760
//    lines of fixed columns, each hour ending at its stamp in local standard time.
// The format is told from the content, never the file's name; any of them may be compressed
// with gzip.
//
// Whatever the file's clock, the year here is in local standard time, each hour labelled by
// the time it ends (hour 1..24), January 1 hour 1 first, as EPW does. A year whose stamps are
// UTC is moved to the site's standard time by whole hours (the file's zone, or the zone of its
// longitude, longitude / 15 rounded, when it gives none): a typical year wraps round, the last
// hours of 31 December UTC becoming the first local hours of 1 January.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/weather/epw_import.h"

namespace pvo::weather {

enum class WeatherFormat { Epw, PvgisEpw, PvgisCsv, PvgisJson, Nsrdb, Tmy3, Tmy2 };

/// "EPW", "PVGIS EPW", "PVGIS CSV", "PVGIS JSON", "NSRDB PSM CSV", "TMY3", "TMY2".
std::string_view formatName(WeatherFormat format);

/// The format of a file's text, told from its first lines. Throws pvo::FileError naming `path`
/// and line 1 when the text is none of the formats read here.
WeatherFormat detectWeatherFormat(std::string_view text, const std::string& path);

/// One hour: the values the file gives for it (nullopt where the file has no column for the
/// quantity or marks the value missing).
struct WeatherHour {
  int year = 0;   // the source year of the hour (a typical year keeps each month's own)
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 1;   // 1..24: the hour ending at this clock time (local standard time)
  std::optional<double> ghiWh;  // global horizontal irradiation [Wh/m²]
  std::optional<double> dniWh;  // direct normal irradiation [Wh/m²]
  std::optional<double> dhiWh;  // diffuse horizontal irradiation [Wh/m²]
  std::optional<double> dryBulbC;
  std::optional<double> dewPointC;  // given, or from the relative humidity (see below)
  std::optional<double> pressurePa;
  std::optional<double> albedo;
};

struct WeatherYear {
  WeatherFormat format = WeatherFormat::Epw;
  /// The site: latitude, longitude, the zone the hours are in, elevation; for formats without
  /// the EPW's fields, city/state/country as far as the file names them and dataSource the
  /// service.
  EpwLocation location;
  SiteNames names;                  // from the file; by the coordinates where it names no place
  std::vector<WeatherHour> hours;   // 8760, or 8784 with 29 February
  bool hasDirectAndDiffuse = true;  // the file has DNI and DHI columns
  /// How the time stamps were read, e.g. "UTC stamps moved to local standard time UTC+1 (the
  /// longitude's zone)"; "local standard time" when nothing was moved.
  std::string timeNote;
  std::string years;               // the source years, "2017" or "2005-2023"
  std::vector<std::string> notes;  // values filled or derived, and how many
};

/// Parses a weather file's text in any of the formats above. Throws pvo::FileError with one
/// line naming `path`, the line (or the JSON entry) and the cause for anything that is not a
/// full year of hourly data, and for a file without a column the monthly record needs
/// (global horizontal irradiance, dry-bulb temperature, dew point or relative humidity).
WeatherYear parseWeatherYear(std::string_view text, const std::string& path);
/// Reads a file (plain or gzip) and parses it as parseWeatherYear() does.
WeatherYear readWeatherYear(const std::string& path);

/// The monthly weather record of an hourly year, by the rule of MonthlyMeans (monthly_means.h)
/// that EPW import follows, with the names and coordinates of the year's site.
EpwImport importOf(const WeatherYear& year, const std::string& path);

/// Parses any format into a weather record: EPW by parseEpw() itself, the others through
/// parseWeatherYear() and importOf().
EpwImport parseWeatherFile(std::string_view text, const std::string& path);
/// Reads a weather file of any format (plain or gzip) into a weather record.
EpwImport importWeatherFile(const std::string& path);

/// Dew point [°C] of air at `dryBulbC` with relative humidity `relativeHumidityPct`: the
/// temperature whose saturation pressure (psychrometrics.h) is the air's vapour pressure.
/// nullopt for a humidity outside 0 < RH <= 100 % (values up to 105 % are taken as 100 %).
std::optional<double> dewPointFromRelativeHumidity(double dryBulbC, double relativeHumidityPct);

}  // namespace pvo::weather
