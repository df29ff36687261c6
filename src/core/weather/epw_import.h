#pragma once
// Turning an hourly typical-year weather file in the EnergyPlus weather format (EPW) into one
// weather record of this program.
//
// An EPW file is text: 8 header lines (LOCATION, DESIGN CONDITIONS, TYPICAL/EXTREME PERIODS,
// GROUND TEMPERATURES, HOLIDAYS/DAYLIGHT SAVINGS, COMMENTS 1, COMMENTS 2, DATA PERIODS), then
// one comma-separated line per hour of the year, January 1 hour 1 first: 8760 lines, or 8784
// when the year holds February 29. The file may be compressed with gzip; it is recognised by
// its first two bytes (1F 8B), whatever its name.
//
// Fields of an hourly line used here (0-based position: meaning, unit, "missing" marker):
//   1 month, 2 day, 3 hour (1..24)
//   6 dry-bulb temperature [°C] (99.9)     7 dew-point temperature [°C] (99.9)
//   9 station pressure [Pa] (999999)      13 global horizontal radiation [Wh/m²] (9999)
//  32 albedo [fraction] (999)
// A missing or physically impossible value is left out of the month's mean.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/datarec.h"

namespace pvo::weather {

/// The fields of an EPW LOCATION line.
struct EpwLocation {
  std::string city;           // as the file spells it, e.g. "Phoenix Sky Harbor Intl Ap"
  std::string stateProvince;  // e.g. "AZ"; "-" or empty when the data set gives none
  std::string country;        // three-letter code, e.g. "USA"
  std::string dataSource;     // e.g. "TMY3"
  std::string wmo;            // station number, e.g. "722780"
  double latitudeDeg = 0;     // [degrees, north positive]
  double longitudeDeg = 0;    // [degrees, east positive]
  double timeZoneH = 0;       // [hours from GMT]
  double elevationM = 0;      // [m above sea level]
};

/// Names for one site. `name` is the short form ("Phoenix AZ"); `qualifiedName` adds the
/// station ("Ogden Hinkley UT") and tells apart two stations of one city. Both hold at most 32
/// characters and end with the region: the two-letter state for sites in the USA, otherwise the
/// country code of the LOCATION line.
struct SiteNames {
  std::string name;
  std::string qualifiedName;
};

/// What one EPW file gives.
struct EpwImport {
  model::DataRec record;  // English units, as weather files hold them; named `names.name`
  EpwLocation location;
  SiteNames names;
  std::vector<std::string> notes;  // how a file of another format was read (weather_year.h)
};

/// Names a site from its LOCATION line and the file's name. When the file name follows the
/// published pattern "<country>_<state>_<City>-<Station>.<WMO>_<data set>.epw" (the state part
/// only where there is one) and agrees with the LOCATION line's country and WMO number, the
/// file name's station text is used, because it marks where the city ends and the station
/// begins; otherwise the LOCATION line's city field is (its "/" plays the same role).
/// Airport words at the end ("Intl", "AP", "Muni", "Rgnl", "Field", "AFB", ...) are dropped.
SiteNames siteNamesFor(const EpwLocation& location, std::string_view fileName);

/// Parses the text of an EPW file. `path` names the file in error messages and provides the
/// file name for siteNamesFor(). Throws pvo::FileError naming the file, the line and the
/// cause for anything that is not a full year of hourly data, and naming the month when a
/// month holds no valid value of a quantity the record needs.
EpwImport parseEpw(std::string_view text, const std::string& path);

/// Reads an EPW file (plain or gzip-compressed) and parses it as parseEpw() does. Throws
/// pvo::FileError when the file cannot be read or decompressed.
EpwImport importEpw(const std::string& path);

/// Lines without their end-of-line characters (LF or CR LF). After `maxLines` - 1 lines the
/// rest of the text is kept whole as the last line: a file of millions of short lines costs no
/// more memory than its text, and a rest that holds more than blanks still reads as one line
/// too many.
std::vector<std::string_view> splitLines(std::string_view text, std::size_t maxLines);

/// Largest EPW text accepted, compressed or not [bytes]. A full year is about 8784 lines of some
/// 200 characters (under 2 MB); the bound keeps a damaged or hostile file, such as a small gzip
/// file that inflates to gigabytes, from exhausting memory.
inline constexpr std::size_t kMaxEpwBytes = std::size_t{32} << 20;

/// The file's bytes, decompressed when they start with the gzip signature. Throws
/// pvo::FileError when the file or its decompressed text is larger than kMaxEpwBytes.
std::string readPossiblyCompressedFile(const std::string& path);

/// Unit factors of the import: 1 Btu/(h·ft²) = 3.15459075 W/m², hence
/// [Btu/ft²] = [Wh/m²] / 3.15459075.
inline constexpr double kWhPerM2PerBtuPerFt2 = 3.15459075;

}  // namespace pvo::weather
