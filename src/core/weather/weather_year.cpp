/*
 * Turns an hourly weather year in one of seven text layouts (EPW, PVGIS EPW, CSV and JSON, NSRDB
 * PSM CSV, TMY3, TMY2) into WeatherHour lists, and then into a monthly location record.
 * detectWeatherFormat picks the layout from the first eight lines, and parseWeatherYear hands the
 * text to that layout's reader. Each reader turns its rows into Row values that remember their
 * line or JSON entry, then ends in finishYear, which checks the calendar, drops values out of
 * physical range, derives missing dew points, writes notes and moves UTC stamps to local standard
 * time. importOf averages the hours through MonthlyMeans into a DataRec; plain EPW files skip this
 * path and go straight to parseEpw. Every error is a FileError of the form 'path: line N: cause'.
 */
#include "core/weather/weather_year.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "core/model/errors.h"
#include "core/model/printable.h"
#include "core/model/real48.h"
#include "core/weather/monthly_means.h"
#include "core/weather/psychrometrics.h"

namespace pvo::weather {
namespace {

// 365 and 366 days of 24 hours; checkCalendar takes the leap count only when the 1417th row is
// stamped February 29.
constexpr int kHoursPerYear = 8760;
constexpr int kHoursPerLeapYear = 8784;
// Lines kept apart: a half-hourly leap year (17,568 rows) and its header, with room to spare;
// the rest of a longer text stays one line, which then reads as one row too many.
constexpr std::size_t kMaxLines = 20000;

// ---------------------------------------------------------------- text helpers

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// The line-based readers split their text here, so a leading UTF-8 byte-order mark never sits in
// front of the first field, where it would stop 'Latitude' or a column name from matching.
std::vector<std::string_view> linesOf(std::string_view text) {
  if (startsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte-order mark
  return splitLines(text, kMaxLines);
}

/// Comma-separated fields; a field in double quotes may hold commas.
std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (true) {
    std::size_t end = i;
    // A field that opens with a double quote runs to its closing quote, so commas inside it don't
    // split; without a closing quote the rest of the line is one field. Example: '"A, B",12' gives
    // '"A, B"' and '12', quotes kept for unquote to strip.
    if (end < line.size() && line[end] == '"') {
      const std::size_t close = line.find('"', end + 1);
      end = close == std::string_view::npos ? line.size() : close;
    }
    end = line.find(',', end);
    // The last field: a line without commas, an empty one included, gives one field, and a
    // trailing comma gives an empty last field.
    if (end == std::string_view::npos) {
      fields.push_back(line.substr(i));
      return fields;
    }
    fields.push_back(line.substr(i, end - i));
    i = end + 1;
  }
}

std::string_view unquote(std::string_view s) {
  s = trim(s);
  // Only one enclosing pair is removed, and only when both ends are quotes, so ' "x " ' becomes
  // 'x' while '"x' stays as it is.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return trim(s);
}

/// A decimal number filling the whole trimmed text; nullopt otherwise ("nan" and "inf" too).
std::optional<double> parseNumber(std::string_view text) {
  text = trim(text);
  // std::from_chars accepts a leading minus but not a plus, so '+12.5' is read as 12.5 only after
  // this step.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The parse must consume the whole text: '12 m' and '1,5' fail, as do 'nan' and 'inf', which
  // from_chars reads but isfinite refuses.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::string shown(std::string_view field) {
  // Messages quote at most the first 40 bytes of the trimmed field, shown through printableText as
  // UTF-8 when well formed and as Windows-1252 otherwise.
  const std::string_view text = trim(field).substr(0, 40);
  return "'" +
         model::printableText(text, model::isWellFormedUtf8(text)
                                        ? model::TextEncoding::Utf8
                                        : model::TextEncoding::Windows1252) +
         "'";
}

/// Where a message points: a line of a text file or an entry of a JSON array.
struct Place {
  // A 1-based line number for text files; for JSON the 0-based index into outputs.tmy_hourly, as
  // parsePvgisJson passes its entry counter from 0.
  std::size_t index = 0;
  bool jsonEntry = false;
  std::string text() const {
    return jsonEntry ? "outputs.tmy_hourly entry " + std::to_string(index)
                     : "line " + std::to_string(index);
  }
};

[[noreturn]] void fail(const std::string& path, Place at, const std::string& cause) {
  throw FileError(path, path + ": " + at.text() + ": " + cause);
}
[[noreturn]] void fail(const std::string& path, std::size_t line, const std::string& cause) {
  fail(path, Place{line, false}, cause);
}

/// A value in `lo`..`hi`; nullopt outside (a missing-value flag, or an impossible value).
std::optional<double> within(std::optional<double> v, double lo, double hi) {
  // A missing value stays missing, and a NaN fails both comparisons; the bounds themselves count
  // as in range.
  if (v && *v >= lo && *v <= hi) return v;
  return std::nullopt;
}

/// A whole number of a stamp field; values far outside any calendar field become -1, so that
/// the calendar check refuses them (a cast of a huge double to int is undefined).
int stampInt(double v) {
  // Truncates toward zero, so 12.9 gives 12 and -0.5 gives 0, while 1e12 gives -1, which no
  // calendar field matches.
  return v > -100000 && v < 100000 ? static_cast<int>(v) : -1;
}

int daysInMonth(int month, bool leap) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1..12: checkCalendar passes only its own counter, which steps to 13 only
  // after the last hour of December, when its loop has no further row to compare.
  return (month == 2 && leap) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Example: latitude -33.8688, longitude 151.2093 and source 'PVGIS' give '33.869 S 151.209 E
// (PVGIS)', 26 characters; longer results are cut to 32. Zero counts as N and as E.
std::string coordinateName(double latitudeDeg, double longitudeDeg, std::string_view source) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f %c %.3f %c (%.*s)", std::abs(latitudeDeg),
                latitudeDeg < 0 ? 'S' : 'N', std::abs(longitudeDeg), longitudeDeg < 0 ? 'W' : 'E',
                static_cast<int>(source.size()), source.data());
  return std::string(text).substr(0, 32);
}

void checkSite(const std::string& path, std::size_t line, const EpwLocation& loc) {
  // Each test is a negated range, so a NaN value fails it as well as an out-of-range one; the
  // first failing field ends the read.
  if (!(loc.latitudeDeg >= -90 && loc.latitudeDeg <= 90))
    fail(path, line, "the latitude is not in -90..90");
  if (!(loc.longitudeDeg >= -180 && loc.longitudeDeg <= 180))
    fail(path, line, "the longitude is not in -180..180");
  if (!(loc.timeZoneH >= -12 && loc.timeZoneH <= 14))
    fail(path, line, "the time zone is not in -12..14 h");
  if (!(loc.elevationM >= -1000 && loc.elevationM <= 9999))
    fail(path, line, "the elevation is not in -1000..9999 m");
}

// ---------------------------------------------------------------- rows to a calendar year

/// An hour as a reader found it: where it is in the file and its stamp in the file's clock
/// (the hour ending at `hour`, 1..24).
struct Row {
  // relativeHumidityPct stays outside WeatherHour: finishYear reads it only to derive a dew point
  // where the row has none.
  Place at;
  WeatherHour h;
  std::optional<double> relativeHumidityPct;
};

/// The rows as a full year in calendar order, January 1 hour 1 first.
void checkCalendar(const std::vector<Row>& rows, const std::string& path, Place end) {
  const std::size_t n = rows.size();
  // Index 1416 is the first hour of the 60th day (59 days x 24), February 29 in a leap year and
  // March 1 otherwise; the year counts as leap only when that row says so.
  constexpr std::size_t kFeb29Index = 59 * 24;
  const bool leap =
      n > kFeb29Index && rows[kFeb29Index].h.month == 2 && rows[kFeb29Index].h.day == 29;
  const std::size_t expected = leap ? kHoursPerLeapYear : kHoursPerYear;
  int month = 1, day = 1, hour = 1;
  // The counter walks the full calendar and every row up to the expected count must match it
  // exactly; the year field is not compared, so rows of different years pass. Example: in a
  // 365-day year row index 744 must be month 2, day 1, hour ending 1.
  for (std::size_t i = 0; i < std::min(n, expected); ++i) {
    const WeatherHour& h = rows[i].h;
    if (h.month != month || h.day != day || h.hour != hour)
      fail(path, rows[i].at,
           "expected month " + std::to_string(month) + ", day " + std::to_string(day) +
               ", hour ending " + std::to_string(hour) + " of a full year, found month " +
               std::to_string(h.month) + ", day " + std::to_string(h.day) + ", hour ending " +
               std::to_string(h.hour));
    if (++hour > 24) {
      hour = 1;
      if (++day > daysInMonth(month, leap)) {
        day = 1;
        ++month;
      }
    }
  }
  // A short file is reported at `end`, the place just past its last row; a long one at its first
  // extra row, so 8761 rows of a 365-day year fail at the 8761st.
  if (n < expected)
    fail(path, end,
         "the file ends after " + std::to_string(n) + " hours; a full year has " +
             std::to_string(expected));
  if (n > expected)
    fail(path, rows[expected].at,
         "more hours than one year holds (" + std::to_string(expected) + ")");
}

/// Moves a year stamped in UTC to local standard time `zoneH` (whole hours, east positive):
/// the values of UTC hour i belong to local hour i + zoneH; each hour keeps the calendar label
/// of its place. The year wraps round.
void shiftToLocal(std::vector<WeatherHour>& hours, int zoneH) {
  // Example with zoneH = 1 and 8760 hours: slot j takes UTC hour j - 1, and slot 0 (January 1,
  // hour ending 1) takes the last UTC hour, December 31 hour ending 24. With zoneH = -5 slot j
  // takes hour j + 5 and the last five slots take the first five hours.
  const auto n = static_cast<long>(hours.size());
  if (n == 0 || zoneH == 0) return;
  std::vector<WeatherHour> out(hours.size());
  for (long j = 0; j < n; ++j) {
    // Adding n keeps the index non-negative, since % of a negative long is negative in C++.
    const long from = ((j - zoneH) % n + n) % n;
    WeatherHour v = hours[static_cast<std::size_t>(from)];
    const WeatherHour& label = hours[static_cast<std::size_t>(j)];
    // Only the values move; the labels stay with their slot, so the year still runs from January 1
    // hour 1 to its last hour in order.
    v.year = label.year;
    v.month = label.month;
    v.day = label.day;
    v.hour = label.hour;
    out[static_cast<std::size_t>(j)] = v;
  }
  hours = std::move(out);
}

std::string yearsOf(const std::vector<WeatherHour>& hours) {
  // Example: hours of 2005 to 2016 give '2005-2016', a single year '2019', no hours an empty
  // string.
  int lo = 1 << 30, hi = -(1 << 30);
  for (const auto& h : hours) {
    lo = std::min(lo, h.year);
    hi = std::max(hi, h.year);
  }
  if (hours.empty()) return {};
  return lo == hi ? std::to_string(lo) : std::to_string(lo) + "-" + std::to_string(hi);
}

/// Checks the rows, derives dew points from relative humidity, counts what is missing and
/// moves UTC stamps to local standard time.
void finishYear(WeatherYear& year, std::vector<Row>& rows, const std::string& path, Place end,
                bool utc, const std::string& zoneSource) {
  // The calendar check comes first, so a file with wrong stamps fails before any value is cleared
  // or counted.
  checkCalendar(rows, path, end);
  int derivedDewPoint = 0;
  std::array<int, 5> missing{};  // GHI, DNI, DHI, dry bulb, dew point
  year.hours.reserve(rows.size());
  for (Row& r : rows) {
    WeatherHour& h = r.h;
    // Ranges: irradiance 0..1500 Wh/m², temperatures -70..70 °C, pressure 31000..120000 Pa, albedo
    // above 1e-9 up to 1, so an albedo of 0 counts as missing. A value outside becomes missing and
    // is counted below like a flagged one.
    h.ghiWh = within(h.ghiWh, 0, 1500);
    h.dniWh = within(h.dniWh, 0, 1500);
    h.dhiWh = within(h.dhiWh, 0, 1500);
    h.dryBulbC = within(h.dryBulbC, -70, 70);
    h.dewPointC = within(h.dewPointC, -70, 70);
    h.pressurePa = within(h.pressurePa, 31000, 120000);
    h.albedo = within(h.albedo, 1e-9, 1);
    // The dew point is derived after the range check, so an out-of-range dew point is replaced
    // too; the derived value is not range-checked again.
    if (!h.dewPointC && h.dryBulbC && r.relativeHumidityPct) {
      h.dewPointC = dewPointFromRelativeHumidity(*h.dryBulbC, *r.relativeHumidityPct);
      if (h.dewPointC) ++derivedDewPoint;
    }
    missing[0] += h.ghiWh ? 0 : 1;
    // Missing direct and diffuse values count only when year.hasDirectAndDiffuse is set, which the
    // PVGIS CSV and JSON, NSRDB and TMY3 readers decide before calling.
    missing[1] += h.dniWh || !year.hasDirectAndDiffuse ? 0 : 1;
    missing[2] += h.dhiWh || !year.hasDirectAndDiffuse ? 0 : 1;
    missing[3] += h.dryBulbC ? 0 : 1;
    missing[4] += h.dewPointC ? 0 : 1;
    year.hours.push_back(h);
  }
  year.years = yearsOf(year.hours);
  static constexpr std::array<const char*, 5> kWhat = {"global horizontal", "direct normal",
                                                       "diffuse horizontal", "dry-bulb temperature",
                                                       "dew-point"};
  for (std::size_t k = 0; k < missing.size(); ++k)
    if (missing[k] > 0)
      year.notes.push_back(std::to_string(missing[k]) + " hours without a valid " + kWhat[k] +
                           " value (filled as for EPW)");
  if (derivedDewPoint > 0)
    year.notes.push_back(std::to_string(derivedDewPoint) +
                         " dew points from the relative humidity and the dry-bulb temperature");
  // Example: a PVGIS site at longitude 23.0 has zone round(23 / 15) = 2, so each UTC hour's values
  // move two slots later and the note reads 'UTC stamps moved to local standard time UTC+2 (the
  // longitude's zone)'. The zone is rounded to whole hours first, as shiftToLocal moves whole
  // rows; the missing counts above are unaffected.
  if (utc) {
    const int zone = static_cast<int>(std::lround(year.location.timeZoneH));
    year.location.timeZoneH = zone;
    shiftToLocal(year.hours, zone);
    char text[32];
    std::snprintf(text, sizeof text, "UTC%+d", zone);
    year.timeNote = "UTC stamps moved to local standard time " +
                    std::string(zone == 0 ? "UTC" : text) + " (" + zoneSource + ")";
  } else {
    year.timeNote = "local standard time";
  }
}

// ---------------------------------------------------------------- PVGIS

/// Column positions by name in a header row; -1 where absent.
std::map<std::string, std::size_t, std::less<>> columnsOf(
    const std::vector<std::string_view>& header) {
  // Names are unquoted, an empty name is skipped and the first column of a name wins. A name the
  // header lacks is simply not in the map; std::less<> lets callers look up a C string without
  // building a std::string.
  std::map<std::string, std::size_t, std::less<>> out;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string name(unquote(header[i]));
    if (!name.empty() && out.find(name) == out.end()) out[name] = i;
  }
  return out;
}

/// The fields of a row that must have one per column of `header`.
std::vector<std::string_view> rowFields(std::string_view line,
                                        const std::vector<std::string_view>& header,
                                        const std::string& path, Place at) {
  // The count must match the header exactly, so a stray comma or a missing cell fails the row,
  // while a comma inside double quotes does not split.
  auto f = splitFields(line);
  if (f.size() != header.size())
    fail(path, at,
         "a row needs " + std::to_string(header.size()) +
             " fields as the header names, this "
             "one has " +
             std::to_string(f.size()));
  return f;
}

/// The number in column `c` of a row, or nullopt without the column.
std::optional<double> cellNumber(const std::vector<std::string_view>& f,
                                 const std::vector<std::string_view>& header,
                                 std::optional<std::size_t> c, const std::string& path, Place at) {
  // A column the header lacks gives nothing; a present cell must hold a number, so an empty cell
  // fails with the column's name and the cell's text.
  if (!c) return std::nullopt;
  const auto v = parseNumber(f[*c]);
  if (!v)
    fail(path, at, std::string(unquote(header[*c])) + " " + shown(f[*c]) + " is not a number");
  return v;
}

// One hour's PVGIS values by column; pvgisRow stores SP in pressurePa unconverted and keeps RH for
// the dew point.
struct PvgisHour {
  std::optional<double> t2m, rh, gh, gbn, gdh, sp;
};

/// A row of the PVGIS year: "YYYYMMDD:HHMM", the start of its hour in UTC.
Row pvgisRow(std::string_view stamp, const PvgisHour& v, Place at, const std::string& path) {
  // Example: '20070101:0000' gives 2007, month 1, day 1, hour ending 1, and '20071231:2300' gives
  // hour ending 24. Month and day aren't range-checked here: checkCalendar refuses impossible
  // ones. The minutes must be 00..59 but are otherwise dropped.
  stamp = unquote(stamp);
  int y = 0, mo = 0, d = 0, hh = 0, mm = 0;
  const auto digits = [&](std::size_t from, std::size_t count, int& out) {
    if (from + count > stamp.size()) return false;
    const auto [p, ec] = std::from_chars(stamp.data() + from, stamp.data() + from + count, out);
    return ec == std::errc() && p == stamp.data() + from + count;
  };
  if (stamp.size() != 13 || stamp[8] != ':' || !digits(0, 4, y) || !digits(4, 2, mo) ||
      !digits(6, 2, d) || !digits(9, 2, hh) || !digits(11, 2, mm) || hh > 23 || mm > 59)
    fail(path, at, "time stamp " + shown(stamp) + " is not YYYYMMDD:HHMM");
  Row r;
  r.at = at;
  r.h.year = y;
  r.h.month = mo;
  r.h.day = d;
  r.h.hour = hh + 1;  // the hour starting at HH:00 ends at HH+1
  r.h.dryBulbC = v.t2m;
  r.relativeHumidityPct = v.rh;
  r.h.ghiWh = v.gh;
  r.h.dniWh = v.gbn;
  r.h.dhiWh = v.gdh;
  if (v.sp) r.h.pressurePa = *v.sp;
  return r;
}

// PVGIS gives no place name: the site is named by its coordinates, and that name serves as both
// name and qualifiedName.
void pvgisSite(WeatherYear& year, double lat, double lon, double elevation) {
  year.location.city = coordinateName(lat, lon, "PVGIS");
  year.location.stateProvince = "-";
  year.location.country = "-";
  year.location.dataSource = "PVGIS";
  year.location.latitudeDeg = lat;
  year.location.longitudeDeg = lon;
  year.location.elevationM = elevation;
  // The zone of the longitude: PVGIS gives none.
  year.location.timeZoneH = std::round(lon / 15.0);
  year.names.name = year.location.city;
  year.names.qualifiedName = year.location.city;
}

/// The months' source years as the file's header gives them must be the rows' years.
void checkMonthsYears(const std::vector<Row>& rows, const std::array<int, 13>& monthYear,
                      const std::string& path) {
  // A month the header gives no year for holds 0 and isn't checked. Example: with April given as
  // 2011, an April row of 2014 fails at its line.
  for (const Row& r : rows) {
    if (r.h.month < 1 || r.h.month > 12) continue;  // the calendar check names it
    const int given = monthYear[static_cast<std::size_t>(r.h.month)];
    if (given != 0 && given != r.h.year)
      fail(path, r.at,
           "the row is of " + std::to_string(r.h.year) + " but the header gives " +
               std::to_string(given) + " as the source year of month " + std::to_string(r.h.month));
  }
}

WeatherYear parsePvgisCsv(std::string_view text, const std::string& path) {
  const auto lines = linesOf(text);
  WeatherYear year;
  year.format = WeatherFormat::PvgisCsv;
  std::optional<double> lat, lon, elevation;
  std::array<int, 13> monthYear{};
  std::size_t i = 0;
  // Lines before the column-name row are scanned for the site and the months' source years; other
  // lines there are ignored.
  for (; i < lines.size(); ++i) {
    const std::string_view line = trim(lines[i]);
    if (startsWith(line, "time(UTC)")) break;
    const std::size_t colon = line.find(':');
    // Called only after colon is known to exist: npos + 1 wraps to 0 and would parse the whole
    // line. Example: 'Latitude (decimal degrees): 45.812' gives 45.812.
    const auto value = [&] { return parseNumber(line.substr(colon + 1)); };
    if (startsWith(line, "Latitude")) {
      if (colon == std::string_view::npos || !(lat = value())) fail(path, i + 1, "no latitude");
    } else if (startsWith(line, "Longitude")) {
      if (colon == std::string_view::npos || !(lon = value())) fail(path, i + 1, "no longitude");
    } else if (startsWith(line, "Elevation")) {
      if (colon == std::string_view::npos || !(elevation = value()))
        fail(path, i + 1, "no elevation");
    } else if (startsWith(line, "month,year")) {
      // The twelve lines after 'month,year' must be '1,<year>' to '12,<year>' in order, with years
      // 1..9999; i is left on the twelfth.
      for (int m = 1; m <= 12; ++m) {
        if (++i >= lines.size()) fail(path, i + 1, "the file ends in the months' source years");
        const auto f = splitFields(lines[i]);
        const auto mo = f.size() == 2 ? parseNumber(f[0]) : std::nullopt;
        const auto y = f.size() == 2 ? parseNumber(f[1]) : std::nullopt;
        if (!mo || !y || *mo != m || *y < 1 || *y > 9999)
          fail(path, i + 1, "expected month " + std::to_string(m) + " and its source year");
        monthYear[static_cast<std::size_t>(m)] = static_cast<int>(*y);
      }
    }
  }
  // Without a column-name row the error points at the last line.
  if (i >= lines.size()) fail(path, lines.size(), "no row of column names 'time(UTC),...'");
  if (!lat || !lon) fail(path, i + 1, "the header lines give no latitude and longitude");
  // The elevation line is optional and defaults to 0 m; latitude and longitude are required.
  pvgisSite(year, *lat, *lon, elevation.value_or(0));
  checkSite(path, i + 1, year.location);

  // The header row begins with 'time(UTC)', so column 0 of every row is the stamp handed to
  // pvgisRow.
  const auto header = splitFields(lines[i]);
  const auto cols = columnsOf(header);
  const auto col = [&](const char* name, bool required) -> std::optional<std::size_t> {
    const auto it = cols.find(name);
    if (it != cols.end()) return it->second;
    if (required) fail(path, i + 1, std::string("no column '") + name + "'");
    return std::nullopt;
  };
  // T2m, RH and G(h) are required; Gb(n), Gd(h) and SP are optional, and the year has direct and
  // diffuse values only when both Gb(n) and Gd(h) are present.
  const auto cT = col("T2m", true), cRh = col("RH", true), cG = col("G(h)", true);
  const auto cB = col("Gb(n)", false), cD = col("Gd(h)", false), cP = col("SP", false);
  year.hasDirectAndDiffuse = cB && cD;
  std::vector<Row> rows;
  rows.reserve(kHoursPerYear);
  std::size_t k = i + 1;
  for (; k < lines.size(); ++k) {
    const std::string_view line = trim(lines[k]);
    // Rows run until a blank line or a line not starting with a digit, which ends the hours before
    // the legend PVGIS appends.
    if (line.empty() || !std::isdigit(static_cast<unsigned char>(line.front())))
      break;  // the legend after the rows
    const Place at{k + 1, false};
    const auto f = rowFields(line, header, path, at);
    const auto num = [&](std::optional<std::size_t> c) {
      return cellNumber(f, header, c, path, at);
    };
    rows.push_back(
        pvgisRow(f[0], {num(cT), num(cRh), num(cG), num(cB), num(cD), num(cP)}, at, path));
  }
  checkMonthsYears(rows, monthYear, path);
  // The end place is the line after the last row, where a short year is reported; the CSV's stamps
  // are UTC.
  finishYear(year, rows, path, Place{k + 1, false}, true, "the longitude's zone");
  return year;
}

WeatherYear parsePvgisJson(std::string_view text, const std::string& path) {
  using nlohmann::json;
  json doc;
  try {
    doc = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    // e.byte counts from 1; past the end when the text ends too early.
    const std::size_t before =
        text.empty() ? 0 : std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size() - 1);
    const auto line = static_cast<std::size_t>(
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(before), '\n') + 1);
    fail(path, line, "not valid JSON (at byte " + std::to_string(e.byte) + ")");
  }
  // A value counts only when it is a finite JSON number inside an object, so a string such as
  // "45.8" gives nothing here.
  const auto number = [&](const json& node, const char* key) -> std::optional<double> {
    if (!node.is_object()) return std::nullopt;
    const auto it = node.find(key);
    if (it == node.end() || !it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
  };
  const json* location = nullptr;
  // location points into doc; the read goes on only when latitude and longitude were found under
  // it, so it isn't null at the elevation lookup.
  if (doc.is_object() && doc.contains("inputs") && doc["inputs"].is_object() &&
      doc["inputs"].contains("location"))
    location = &doc["inputs"]["location"];
  const auto lat = location ? number(*location, "latitude") : std::nullopt;
  const auto lon = location ? number(*location, "longitude") : std::nullopt;
  if (!lat || !lon) fail(path, 1, "no inputs.location with latitude and longitude");
  WeatherYear year;
  year.format = WeatherFormat::PvgisJson;
  pvgisSite(year, *lat, *lon, number(*location, "elevation").value_or(0));
  checkSite(path, 1, year.location);

  const json* outputs = doc.contains("outputs") ? &doc["outputs"] : nullptr;
  if (!outputs || !outputs->is_object() || !outputs->contains("tmy_hourly") ||
      !(*outputs)["tmy_hourly"].is_array())
    fail(path, 1, "no outputs.tmy_hourly array of hours");
  std::array<int, 13> monthYear{};
  // months_selected is optional; when present every entry needs month 1..12 and year 1..9999, and
  // a later entry for a month overwrites an earlier one.
  if (outputs->contains("months_selected") && (*outputs)["months_selected"].is_array()) {
    for (const json& m : (*outputs)["months_selected"]) {
      const auto mo = number(m, "month"), y = number(m, "year");
      if (!mo || !y || *mo < 1 || *mo > 12 || *y < 1 || *y > 9999)
        fail(path, 1, "outputs.months_selected holds an entry without a month and a year");
      monthYear[static_cast<std::size_t>(*mo)] = static_cast<int>(*y);
    }
  }
  const json& hourly = (*outputs)["tmy_hourly"];
  std::vector<Row> rows;
  rows.reserve(std::min<std::size_t>(hourly.size(), kHoursPerLeapYear + 1));
  bool haveB = true, haveD = true;
  // At most one entry past a leap year is read: enough for checkCalendar to report 'more hours' at
  // entry 8784 without walking a far longer array.
  for (std::size_t k = 0; k < hourly.size() && k <= kHoursPerLeapYear; ++k) {
    const json& e = hourly[k];
    const Place at{k, true};
    if (!e.is_object() || !e.contains("time(UTC)") || !e["time(UTC)"].is_string())
      fail(path, at, "no time(UTC) stamp");
    // A required key must be present, and a present key, required or not, must hold a finite
    // number, or the entry fails.
    const auto value = [&](const char* key, bool required) -> std::optional<double> {
      if (!e.contains(key)) {
        if (required) fail(path, at, std::string("no '") + key + "' value");
        return std::nullopt;
      }
      const auto v = number(e, key);
      if (!v) fail(path, at, std::string("'") + key + "' is not a number");
      return v;
    };
    PvgisHour v{value("T2m", true),    value("RH", true),     value("G(h)", true),
                value("Gb(n)", false), value("Gd(h)", false), value("SP", false)};
    // Direct and diffuse count as available only when every entry read has the key.
    haveB = haveB && e.contains("Gb(n)");
    haveD = haveD && e.contains("Gd(h)");
    rows.push_back(pvgisRow(e["time(UTC)"].get<std::string>(), v, at, path));
  }
  year.hasDirectAndDiffuse = haveB && haveD;
  checkMonthsYears(rows, monthYear, path);
  // The end place is the entry index just past the array, where a short year is reported.
  finishYear(year, rows, path, Place{hourly.size(), true}, true, "the longitude's zone");
  return year;
}

/// An EPW file's hours: the EPW importer checks the file, its rows are read here as hours
/// ending at their stamp, in UTC for a PVGIS EPW, in local standard time otherwise.
WeatherYear parseEpwRows(std::string_view text, const std::string& path, bool pvgis) {
  // parseEpw validates the whole file first, so the field reads below take its checks as given and
  // only convert.
  const EpwImport epw = parseEpw(text, path);  // validates the whole file
  WeatherYear year;
  year.format = pvgis ? WeatherFormat::PvgisEpw : WeatherFormat::Epw;
  // A PVGIS EPW keeps its coordinates and LOCATION zone but is named by coordinates like the other
  // PVGIS files; its rows are then treated as UTC and shifted by that zone.
  if (pvgis) {
    pvgisSite(year, epw.location.latitudeDeg, epw.location.longitudeDeg, epw.location.elevationM);
    year.location.timeZoneH = epw.location.timeZoneH;
  } else {
    year.location = epw.location;
    year.names = epw.names;
  }
  const auto lines = linesOf(text);
  std::vector<Row> rows;
  rows.reserve(kHoursPerLeapYear);
  for (std::size_t k = 8; k < lines.size(); ++k) {
    if (trim(lines[k]).empty()) continue;
    const auto f = splitFields(lines[k]);  // parseEpw has checked the fields
    // Columns by EPW position: 0..3 stamp, 6 dry bulb, 7 dew point, 8 relative humidity, 9
    // pressure, 13 global horizontal, 14 direct normal, 15 diffuse horizontal, 32 albedo. An
    // unreadable month, day or hour becomes 0, which checkCalendar refuses.
    const auto at = [&](std::size_t i) { return parseNumber(f[i]); };
    Row r;
    r.at = Place{k + 1, false};
    r.h.year = stampInt(at(0).value_or(0));
    r.h.month = stampInt(at(1).value_or(0));
    r.h.day = stampInt(at(2).value_or(0));
    r.h.hour = stampInt(at(3).value_or(0));
    r.h.dryBulbC = at(6);
    r.h.dewPointC = at(7);
    r.relativeHumidityPct = at(8);
    r.h.pressurePa = at(9);
    // Irradiance above 9998 is dropped here, before finishYear narrows the range to 0..1500.
    r.h.ghiWh = within(at(13), 0, 9998);
    r.h.dniWh = within(at(14), 0, 9998);
    r.h.dhiWh = within(at(15), 0, 9998);
    r.h.albedo = at(32);
    rows.push_back(r);
  }
  if (pvgis)
    year.notes.push_back(
        "the rows of a PVGIS EPW are in UTC although its LOCATION line gives a time zone");
  // Only a PVGIS EPW's stamps count as UTC; a plain EPW is taken as local standard time.
  finishYear(year, rows, path, Place{lines.size() + 1, false}, pvgis,
             "the zone of the LOCATION line");
  return year;
}

// ---------------------------------------------------------------- NSRDB PSM

WeatherYear parseNsrdb(std::string_view text, const std::string& path) {
  const auto lines = linesOf(text);
  if (lines.size() < 3) fail(path, lines.size() + 1, "the file ends before its column names");
  const auto names = splitFields(lines[0]);
  const auto values = splitFields(lines[1]);
  // The value at the position of the first name equal to key; a name past the end of the values
  // line gives nothing.
  const auto meta = [&](const char* key) -> std::optional<std::string_view> {
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
      if (unquote(names[i]) == key) return unquote(values[i]);
    return std::nullopt;
  };
  const auto metaNumber = [&](const char* key) {
    const auto v = meta(key);
    const auto n = v ? parseNumber(*v) : std::nullopt;
    if (!n) fail(path, 2, std::string("no number under '") + key + "' in the site's line");
    return *n;
  };
  WeatherYear year;
  year.format = WeatherFormat::Nsrdb;
  EpwLocation& loc = year.location;
  loc.latitudeDeg = metaNumber("Latitude");
  loc.longitudeDeg = metaNumber("Longitude");
  loc.timeZoneH = metaNumber("Time Zone");
  loc.elevationM = metaNumber("Elevation");
  checkSite(path, 2, loc);
  loc.dataSource = "NSRDB";
  loc.wmo = std::string(meta("Location ID").value_or(""));
  const auto place = [&](const char* key) {
    const std::string v(meta(key).value_or(""));
    // A place field of '-' counts as empty. Without a city the site is named by its coordinates;
    // otherwise siteNamesFor builds its names.
    return v == "-" ? std::string() : v;
  };
  loc.city = place("City");
  loc.stateProvince = place("State");
  loc.country = place("Country");
  if (loc.city.empty()) {
    loc.city = coordinateName(loc.latitudeDeg, loc.longitudeDeg, "NSRDB");
    year.names = {loc.city, loc.city};
  } else {
    year.names = siteNamesFor(loc, path);
  }

  const auto header = splitFields(lines[2]);
  const auto cols = columnsOf(header);
  const auto col = [&](const char* name) -> std::optional<std::size_t> {
    const auto it = cols.find(name);
    return it == cols.end() ? std::nullopt : std::optional<std::size_t>(it->second);
  };
  const auto need = [&](const char* name) {
    const auto c = col(name);
    if (!c) fail(path, 3, std::string("no column '") + name + "'");
    return *c;
  };
  const std::size_t cY = need("Year"), cMo = need("Month"), cD = need("Day"), cH = need("Hour"),
                    cMi = need("Minute"), cG = need("GHI"), cT = need("Temperature");
  const auto cB = col("DNI"), cDh = col("DHI"), cDew = col("Dew Point"),
             cRh = col("Relative Humidity"), cP = col("Pressure"), cA = col("Surface Albedo");
  if (!cDew && !cRh) fail(path, 3, "no column 'Dew Point' or 'Relative Humidity'");
  year.hasDirectAndDiffuse = cB && cDh;
  // A row needs one field past the highest named column; unlike PVGIS CSV and TMY3 rows, extra
  // fields are allowed.
  const std::size_t width =
      std::max({cY, cMo, cD, cH, cMi, cG, cT, cB.value_or(0), cDh.value_or(0), cDew.value_or(0),
                cRh.value_or(0), cP.value_or(0), cA.value_or(0)}) +
      1;

  // Each clock hour's rows (one or two) are averaged: a value missing (negative irradiance,
  // the -9999 flag) in one of them leaves the hour the others'.
  struct Sum {
    // A total and a count, so a missing value in one row of an hour doesn't pull the mean: 120 and
    // a missing value give 120.
    double v = 0;
    int n = 0;
    void add(std::optional<double> x) {
      if (x) {
        v += *x;
        ++n;
      }
    }
    std::optional<double> mean() const {
      return n > 0 ? std::optional<double>(v / n) : std::nullopt;
    }
  };
  std::vector<Row> rows;
  rows.reserve(kHoursPerLeapYear);
  int rowsPerHour = 0;
  std::size_t k = 3;
  // The outer loop builds one hour, the inner loop takes consecutive rows with the same year,
  // month, day and hour; a blank line ends the data.
  while (k < lines.size() && !trim(lines[k]).empty()) {
    const Place at{k + 1, false};
    std::array<Sum, 8> sums{};
    int stamp[4] = {0, 0, 0, 0};
    int inHour = 0;
    while (k < lines.size() && !trim(lines[k]).empty()) {
      const auto f = splitFields(lines[k]);
      const Place here{k + 1, false};
      if (f.size() < width)
        fail(path, here,
             "a row needs at least " + std::to_string(width) +
                 " fields for the named columns, this one has " + std::to_string(f.size()));
      const auto num = [&](std::size_t c) {
        const auto v = parseNumber(f[c]);
        if (!v)
          fail(path, here,
               std::string(unquote(header[c])) + " " + shown(f[c]) + " is not a number");
        return *v;
      };
      const auto opt = [&](std::optional<std::size_t> c) -> std::optional<double> {
        if (!c) return std::nullopt;
        const double v = num(*c);
        // A value at or below -9000 is missing; irradiance also drops negative values below.
        return v <= -9000 ? std::nullopt : std::optional<double>(v);
      };
      const int s[4] = {stampInt(num(cY)), stampInt(num(cMo)), stampInt(num(cD)),
                        stampInt(num(cH))};
      const double minute = num(cMi);
      // A row with another stamp is left unread (k not advanced), so it starts the next hour; the
      // time-of-day check below runs when a row is taken into its hour.
      if (inHour > 0 && !std::equal(s, s + 4, stamp)) break;  // the next hour
      if (inHour == 0) std::copy(s, s + 4, stamp);
      if (minute < 0 || minute > 59 || s[3] < 0 || s[3] > 23)
        fail(path, here,
             "hour and minute " + shown(f[cH]) + ":" + shown(f[cMi]) + " are not a time of day");
      ++inHour;
      // Half-hourly files give two rows per hour, e.g. 13:00 and 13:30 averaged into the hour
      // ending 14; a third row with the same stamp fails.
      if (inHour > 2) fail(path, here, "more than two rows in one hour");
      const auto irr = [&](std::optional<std::size_t> c) {
        const auto v = opt(c);
        return v && *v >= 0 ? v : std::nullopt;
      };
      sums[0].add(irr(cG));
      sums[1].add(irr(cB));
      sums[2].add(irr(cDh));
      sums[3].add(opt(cT));
      sums[4].add(opt(cDew));
      sums[5].add(opt(cRh));
      sums[6].add(opt(cP));
      sums[7].add(opt(cA));
      ++k;
    }
    // Every hour must have as many rows as the first, so a half-hourly file with one row missing
    // fails at that hour's first row.
    if (rowsPerHour == 0) rowsPerHour = inHour;
    if (inHour != rowsPerHour)
      fail(path, at,
           "the hour has " + std::to_string(inHour) + " rows where the file's first hour has " +
               std::to_string(rowsPerHour));
    Row r;
    r.at = at;
    r.h.year = stamp[0];
    r.h.month = stamp[1];
    r.h.day = stamp[2];
    r.h.hour = stamp[3] + 1;  // rows stamped at their interval's start: hour HH ends at HH+1
    r.h.ghiWh = sums[0].mean();
    r.h.dniWh = sums[1].mean();
    r.h.dhiWh = sums[2].mean();
    r.h.dryBulbC = sums[3].mean();
    r.h.dewPointC = sums[4].mean();
    r.relativeHumidityPct = sums[5].mean();
    // Example: 1013 mbar becomes 101300 Pa.
    if (const auto p = sums[6].mean()) r.h.pressurePa = *p * 100.0;  // mbar
    r.h.albedo = sums[7].mean();
    rows.push_back(r);
    // Reading stops at 8785 hours; checkCalendar then reports the extra hour.
    if (rows.size() > kHoursPerLeapYear) break;
  }
  // After the blank line that ends the rows, any non-blank line fails.
  for (; k < lines.size(); ++k)
    if (!trim(lines[k]).empty()) fail(path, k + 1, "a row after a blank line");
  // NSRDB rows are taken as local standard time, so nothing is shifted; the half-hourly note
  // follows finishYear's notes.
  finishYear(year, rows, path, Place{k + 1, false}, false, "");
  if (rowsPerHour == 2) year.notes.push_back("half-hourly rows averaged to hours");
  return year;
}

// ---------------------------------------------------------------- TMY3

WeatherYear parseTmy3(std::string_view text, const std::string& path) {
  const auto lines = linesOf(text);
  if (lines.size() < 2) fail(path, lines.size() + 1, "the file ends before its column names");
  const auto site = splitFields(lines[0]);
  if (site.size() < 7) fail(path, 1, "the site line needs 7 fields");
  WeatherYear year;
  year.format = WeatherFormat::Tmy3;
  EpwLocation& loc = year.location;
  loc.wmo = std::string(unquote(site[0]));
  loc.city = std::string(unquote(site[1]));
  loc.stateProvince = std::string(unquote(site[2]));
  loc.country = "USA";
  loc.dataSource = "TMY3";
  const auto num = [&](std::size_t i, const char* what) {
    const auto v = parseNumber(unquote(site[i]));
    if (!v)
      fail(path, 1, std::string("the site's ") + what + " " + shown(site[i]) + " is not a number");
    return *v;
  };
  loc.timeZoneH = num(3, "time zone");
  loc.latitudeDeg = num(4, "latitude");
  loc.longitudeDeg = num(5, "longitude");
  loc.elevationM = num(6, "elevation");
  checkSite(path, 1, loc);
  year.names = siteNamesFor(loc, path);

  const auto header = splitFields(lines[1]);
  std::map<std::string, std::size_t> cols;
  // Columns are keyed by the text before ' (': 'Dry-bulb (C)' becomes 'Dry-bulb'. A name without '
  // (' is ignored, and the first column of a key wins.
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string_view h = unquote(header[i]);
    const std::size_t paren = h.find(" (");
    const std::string key(h.substr(0, paren));
    if (paren != std::string_view::npos && cols.find(key) == cols.end()) cols[key] = i;
  }
  const auto col = [&](const char* name, bool required) -> std::optional<std::size_t> {
    const auto it = cols.find(name);
    if (it != cols.end()) return it->second;
    if (required) fail(path, 2, std::string("no column '") + name + " (...)'");
    return std::nullopt;
  };
  const auto cDate = col("Date", true), cTime = col("Time", true), cG = col("GHI", true),
             cT = col("Dry-bulb", true);
  const auto cB = col("DNI", false), cD = col("DHI", false), cDew = col("Dew-point", false),
             cRh = col("RHum", false), cP = col("Pressure", false), cA = col("Alb", false);
  if (!cDew && !cRh) fail(path, 2, "no column 'Dew-point (C)' or 'RHum (%)'");
  year.hasDirectAndDiffuse = cB && cD;
  std::vector<Row> rows;
  rows.reserve(kHoursPerYear);
  std::size_t k = 2;
  for (; k < lines.size() && !trim(lines[k]).empty(); ++k) {
    const Place at{k + 1, false};
    const auto f = rowFields(lines[k], header, path, at);
    const auto value = [&](std::optional<std::size_t> c) -> std::optional<double> {
      const auto v = cellNumber(f, header, c, path, at);
      return v && *v <= -9900 ? std::nullopt : v;  // the manual's missing-value flags
    };
    int mo = 0, d = 0, y = 0, hh = 0, mm = 0;
    const std::string date(unquote(f[*cDate])), time(unquote(f[*cTime]));
    char tail = 0;
    // Each sscanf must convert exactly its fields: any character after the year or the minutes
    // fills tail and raises the count. Example: '01/01/1988' and '24:00' give January 1 1988, hour
    // ending 24; a time such as '01:30' fails.
    if (std::sscanf(date.c_str(), "%2d/%2d/%4d%c", &mo, &d, &y, &tail) != 3 ||
        std::sscanf(time.c_str(), "%2d:%2d%c", &hh, &mm, &tail) != 2 || mm != 0)
      fail(path, at,
           "date and time " + shown(date) + " " + shown(time) + " are not MM/DD/YYYY and HH:00");
    Row r;
    r.at = at;
    r.h.year = y;
    r.h.month = mo;
    r.h.day = d;
    r.h.hour = hh;  // the end of the hour
    r.h.ghiWh = value(cG);
    r.h.dniWh = value(cB);
    r.h.dhiWh = value(cD);
    r.h.dryBulbC = value(cT);
    r.h.dewPointC = value(cDew);
    r.relativeHumidityPct = value(cRh);
    // Pressure in mbar to Pa, as in the NSRDB reader.
    if (const auto p = value(cP)) r.h.pressurePa = *p * 100.0;  // mbar
    r.h.albedo = value(cA);
    rows.push_back(r);
    if (rows.size() > kHoursPerLeapYear) break;
  }
  // TMY3 stamps are taken as local standard time, so nothing is shifted.
  finishYear(year, rows, path, Place{k + 1, false}, false, "");
  return year;
}

// ---------------------------------------------------------------- TMY2

WeatherYear parseTmy2(std::string_view text, const std::string& path) {
  const auto lines = linesOf(text);
  // Header: WBAN, city (may hold blanks), state, zone, N/S, lat deg, min, E/W, lon deg, min,
  // elevation; read from the end, the city being what is left.
  std::vector<std::string_view> tok;
  {
    std::string_view h = lines.empty() ? std::string_view() : lines[0];
    std::size_t i = 0;
    while (i < h.size()) {
      while (i < h.size() && h[i] == ' ') ++i;
      const std::size_t j = std::min(h.find(' ', i), h.size());
      if (j > i) tok.push_back(h.substr(i, j - i));
      i = j;
    }
  }
  // Eleven tokens is the least: the WBAN, a one-word city and nine site tokens read from the end.
  if (tok.size() < 11) fail(path, 1, "the header line needs WBAN, city, state, zone and site");
  const std::size_t n = tok.size();
  const auto num = [&](std::size_t i, const char* what) {
    const auto v = parseNumber(tok[i]);
    if (!v) fail(path, 1, std::string(what) + " " + shown(tok[i]) + " is not a number");
    return *v;
  };
  WeatherYear year;
  year.format = WeatherFormat::Tmy2;
  EpwLocation& loc = year.location;
  loc.wmo = std::string(tok[0]);
  // Example: '12345 NEW TOWN XX -5 N 42 56 W 78 44 215' gives city 'NEW TOWN', state 'XX', zone
  // -5, latitude 42 + 56/60 = 42.933, longitude -(78 + 44/60) = -78.733 and elevation 215 m.
  const char ns = tok[n - 7].empty() ? ' ' : tok[n - 7][0];
  const char ew = tok[n - 4].empty() ? ' ' : tok[n - 4][0];
  if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W'))
    fail(path, 1, "the header's latitude and longitude are not N/S and E/W degrees and minutes");
  loc.elevationM = num(n - 1, "the elevation");
  loc.longitudeDeg =
      (num(n - 3, "the longitude") + num(n - 2, "the longitude") / 60.0) * (ew == 'W' ? -1 : 1);
  loc.latitudeDeg =
      (num(n - 6, "the latitude") + num(n - 5, "the latitude") / 60.0) * (ns == 'S' ? -1 : 1);
  loc.timeZoneH = num(n - 8, "the time zone");
  loc.stateProvince = std::string(tok[n - 9]);
  std::string city;
  // The city is every token between the WBAN and the state, joined by single blanks, so runs of
  // blanks in the name collapse to one.
  for (std::size_t i = 1; i + 9 < n; ++i) city += (city.empty() ? "" : " ") + std::string(tok[i]);
  loc.city = city;
  loc.country = "USA";
  loc.dataSource = "TMY2";
  checkSite(path, 1, loc);
  year.names = siteNamesFor(loc, path);

  // Fixed columns (1-based, inclusive) of a data line.
  std::vector<Row> rows;
  rows.reserve(kHoursPerYear);
  std::size_t k = 1;
  int snowHours = 0;
  for (; k < lines.size() && !trim(lines[k]).empty(); ++k) {
    const std::string_view line = lines[k];
    const Place at{k + 1, false};
    // The length check comes first: fields are cut by position up to column 136, and substr throws
    // when its start lies past the end.
    if (line.size() < 141)
      fail(path, at,
           "a TMY2 line has 142 fixed columns, this one has " + std::to_string(line.size()));
    const auto field = [&](std::size_t from, std::size_t to, const char* what) {
      const std::string_view f = line.substr(from - 1, to - from + 1);
      const auto v = parseNumber(f);
      if (!v)
        fail(path, at,
             std::string(what) + " (columns " + std::to_string(from) + "-" + std::to_string(to) +
                 ") " + shown(f) + " is not a number");
      return *v;
    };
    Row r;
    r.at = at;
    // Years are two digits after 1900, so '61' gives 1961; hours are ends of hours, 1..24, as
    // checkCalendar expects.
    r.h.year = 1900 + static_cast<int>(field(2, 3, "year"));
    r.h.month = static_cast<int>(field(4, 5, "month"));
    r.h.day = static_cast<int>(field(6, 7, "day"));
    r.h.hour = static_cast<int>(field(8, 9, "hour"));
    // Missing values: 9999 (radiation, temperatures, pressure), 999 (humidity).
    const auto flagged = [](double v, double flag) {
      return v == flag ? std::nullopt : std::optional<double>(v);
    };
    r.h.ghiWh = flagged(field(18, 21, "global horizontal radiation"), 9999);
    r.h.dniWh = flagged(field(24, 27, "direct normal radiation"), 9999);
    r.h.dhiWh = flagged(field(30, 33, "diffuse horizontal radiation"), 9999);
    // Temperatures are stored in tenths of a degree: '-123' becomes -12.3 °C.
    if (const auto t = flagged(field(68, 71, "dry-bulb temperature"), 9999)) r.h.dryBulbC = *t / 10;
    if (const auto t = flagged(field(74, 77, "dew-point temperature"), 9999))
      r.h.dewPointC = *t / 10;
    r.relativeHumidityPct = flagged(field(80, 82, "relative humidity"), 999);
    // Pressure in mbar to Pa.
    if (const auto p = flagged(field(85, 88, "pressure"), 9999)) r.h.pressurePa = *p * 100.0;
    const double snowCm = field(134, 136, "snow depth");
    // Snow depth only feeds the note below; 0, negative values and 999 and above don't count.
    if (snowCm > 0 && snowCm < 999) ++snowHours;
    rows.push_back(r);
    if (rows.size() > kHoursPerLeapYear) break;
  }
  finishYear(year, rows, path, Place{k + 1, false}, false, "");
  if (snowHours > 0)
    year.notes.push_back(std::to_string(snowHours) +
                         " hours with snow on the ground (the file gives no albedo: 0.2 taken)");
  return year;
}

}  // namespace

std::string_view formatName(WeatherFormat format) {
  switch (format) {
    case WeatherFormat::Epw:
      return "EPW";
    case WeatherFormat::PvgisEpw:
      return "PVGIS EPW";
    case WeatherFormat::PvgisCsv:
      return "PVGIS CSV";
    case WeatherFormat::PvgisJson:
      return "PVGIS JSON";
    case WeatherFormat::Nsrdb:
      return "NSRDB PSM CSV";
    case WeatherFormat::Tmy3:
      return "TMY3";
    case WeatherFormat::Tmy2:
      return "TMY2";
  }
  // Reached only for a value outside the seven enumerators of the switch.
  return "?";
}

WeatherFormat detectWeatherFormat(std::string_view text, const std::string& path) {
  // Only the first eight lines are cut out, each without a trailing carriage return, so detection
  // never splits a whole file.
  if (startsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  std::array<std::string_view, 8> first{};
  {
    std::size_t start = 0;
    for (auto& line : first) {
      if (start >= text.size()) break;
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      start = end + 1;
    }
  }
  const std::string_view head = trim(first[0]);
  // LOCATION marks an EPW; it is a PVGIS EPW when the fifth LOCATION field starts with 'ECMWF/ERA'
  // or a COMMENTS line among the first eight mentions 'Irradiance Time Offset'. startsWith ignores
  // case.
  if (startsWith(head, "LOCATION")) {
    const auto loc = splitFields(first[0]);
    const bool era = loc.size() > 4 && startsWith(trim(loc[4]), "ECMWF/ERA");
    for (std::size_t i = 1; i < first.size(); ++i)
      if (startsWith(trim(first[i]), "COMMENTS") &&
          first[i].find("Irradiance Time Offset") != std::string_view::npos)
        return WeatherFormat::PvgisEpw;
    return era ? WeatherFormat::PvgisEpw : WeatherFormat::Epw;
  }
  // The tests run in this order and the first match wins; a JSON text is known only by '{' opening
  // its trimmed first line.
  if (!head.empty() && head.front() == '{') return WeatherFormat::PvgisJson;
  if (startsWith(head, "Latitude (decimal degrees)")) return WeatherFormat::PvgisCsv;
  if (startsWith(head, "Source,") && head.find("Latitude") != std::string_view::npos)
    return WeatherFormat::Nsrdb;
  if (startsWith(trim(first[1]), "Date (MM/DD/YYYY)")) return WeatherFormat::Tmy3;
  const std::string_view t = first[0];
  // TMY2: a first line of a blank and five digits, and a second line of at least 141 characters,
  // the length parseTmy2 demands of each data line.
  if (t.size() >= 6 && t[0] == ' ' &&
      std::all_of(t.begin() + 1, t.begin() + 6,
                  [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }) &&
      first[1].size() >= 141)
    return WeatherFormat::Tmy2;
  throw FileError(path, path +
                            ": line 1: not a weather file of a known format (EPW, PVGIS CSV "
                            "or JSON, NSRDB PSM CSV, TMY3, TMY2)");
}

std::optional<double> dewPointFromRelativeHumidity(double dryBulbC, double relativeHumidityPct) {
  // Relative humidity must be above 0 and at most 105 %; 100..105 is read as saturation, giving a
  // dew point at the dry bulb. A NaN fails the first test.
  if (!(relativeHumidityPct > 0) || relativeHumidityPct > 105) return std::nullopt;
  const double rh = std::min(relativeHumidityPct, 100.0) / 100.0;
  const double vapourPa = rh * saturationPressurePa(dryBulbC);
  // Saturation pressure rises with temperature: bisect for the temperature that gives it.
  double lo = -100.0, hi = dryBulbC;
  // A vapour pressure at or below saturation at -100 °C has no dew point inside the bracket.
  if (saturationPressurePa(lo) >= vapourPa) return std::nullopt;
  for (int i = 0; i < 60; ++i) {
    const double mid = 0.5 * (lo + hi);
    (saturationPressurePa(mid) < vapourPa ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

WeatherYear parseWeatherYear(std::string_view text, const std::string& path) {
  // Plain EPW falls out of the switch to parseEpwRows without the PVGIS treatment.
  switch (detectWeatherFormat(text, path)) {
    case WeatherFormat::PvgisEpw:
      return parseEpwRows(text, path, true);
    case WeatherFormat::PvgisCsv:
      return parsePvgisCsv(text, path);
    case WeatherFormat::PvgisJson:
      return parsePvgisJson(text, path);
    case WeatherFormat::Nsrdb:
      return parseNsrdb(text, path);
    case WeatherFormat::Tmy3:
      return parseTmy3(text, path);
    case WeatherFormat::Tmy2:
      return parseTmy2(text, path);
    case WeatherFormat::Epw:
      break;
  }
  return parseEpwRows(text, path, false);
}

WeatherYear readWeatherYear(const std::string& path) {
  // path both names the file to read and prefixes every message.
  return parseWeatherYear(readPossiblyCompressedFile(path), path);
}

EpwImport importOf(const WeatherYear& year, const std::string& path) {
  using model::Real48;
  EpwImport out;
  out.location = year.location;
  out.names = year.names;
  // MonthlyMeans gets the elevation and each hour's month, hour, temperatures, pressure, global
  // irradiance and albedo; direct and diffuse values are not passed.
  MonthlyMeans sums(year.location.elevationM);
  for (const WeatherHour& h : year.hours)
    sums.add(h.month, h.hour, h.dryBulbC, h.dewPointC, h.pressurePa, h.ghiWh, h.albedo);
  model::DataRec& rec = out.record;
  sums.store(rec, path);
  // These fields are set after store, so they override whatever store wrote: city number 0, the
  // site's latitude, zero design values and a base temperature of 65.
  rec.CityNo = 0;
  rec.Latitude = Real48::fromDouble(year.location.latitudeDeg);
  rec.DesignH = Real48::fromDouble(0.0);
  rec.DesignC = Real48::fromDouble(0.0);
  rec.DesignW = Real48::fromDouble(0.0);
  rec.BaseTemp = Real48::fromDouble(65.0);
  rec.setName(year.names.name);
  // The first note names the format and the time handling, e.g. 'TMY3, local standard time',
  // followed by the year's own notes.
  out.notes.push_back(std::string(formatName(year.format)) + ", " + year.timeNote);
  out.notes.insert(out.notes.end(), year.notes.begin(), year.notes.end());
  return out;
}

EpwImport parseWeatherFile(std::string_view text, const std::string& path) {
  // A plain EPW is imported by parseEpw directly; every other format takes the hourly year through
  // importOf, and its format is detected here and again in parseWeatherYear.
  if (detectWeatherFormat(text, path) == WeatherFormat::Epw) return parseEpw(text, path);
  return importOf(parseWeatherYear(text, path), path);
}

EpwImport importWeatherFile(const std::string& path) {
  return parseWeatherFile(readPossiblyCompressedFile(path), path);
}

}  // namespace pvo::weather
