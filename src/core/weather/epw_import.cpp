#include "core/weather/epw_import.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "core/model/errors.h"
#include "core/model/file_read.h"
#include "core/model/printable.h"
#include "core/model/real48.h"
#include "core/weather/monthly_means.h"

namespace pvo::weather {
namespace {

using model::Real48;

constexpr std::size_t kNameCapacity = 32;
constexpr int kHeaderLines = 8;
constexpr int kHoursPerYear = 8760;
constexpr int kHoursPerLeapYear = 8784;

// Positions of the fields of an hourly line.
constexpr std::size_t kFieldMonth = 1;
constexpr std::size_t kFieldDay = 2;
constexpr std::size_t kFieldHour = 3;
constexpr std::size_t kFieldDryBulb = 6;
constexpr std::size_t kFieldDewPoint = 7;
constexpr std::size_t kFieldPressure = 9;
constexpr std::size_t kFieldGlobalHorizontal = 13;
constexpr std::size_t kFieldAlbedo = 32;

// ---------------------------------------------------------------- text helpers

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && lower(text.substr(0, prefix.size())) == lower(prefix);
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

/// A decimal number filling the whole (trimmed) text; nullopt when it is not one.
std::optional<double> parseNumber(std::string_view text) {
  text = trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "nan" and "inf" parse as numbers but are no measurement.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

/// Text as Windows-1252: UTF-8 sequences for U+00A0..U+00FF become their single byte, other
/// non-ASCII characters '?'. Text that is not valid UTF-8 is taken as single-byte already.
std::string toWindows1252(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    const std::size_t extra = (c & 0xE0) == 0xC0   ? 1
                              : (c & 0xF0) == 0xE0 ? 2
                              : (c & 0xF8) == 0xF0 ? 3
                                                   : 0;
    if (extra == 0 || i + extra >= text.size())
      return std::string(text);  // not UTF-8: keep the bytes as they are
    std::uint32_t code = c & (0x3Fu >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(text[i + k]);
      if ((cont & 0xC0) != 0x80) return std::string(text);
      code = (code << 6) | (cont & 0x3Fu);
    }
    out += (code >= 0xA0 && code <= 0xFF) ? static_cast<char>(code) : '?';
    i += extra;
  }
  return out;
}

// ---------------------------------------------------------------- site names

// Words that name the kind of station rather than the place; dropped from the end of a name.
constexpr std::string_view kStationWords[] = {
    "air", "airfield", "airport", "ap", "ar", "arp", "arpt", "awos", "bldg", "cnty", "co", "county",
    "executive", "express", "faa", "fd", "field", "fld", "int", "intl", "international", "isis",
    "jetport", "mem", "memorial", "metro", "metropolitan", "mil", "muni", "municipal", "nf", "nr",
    "nws", "public", "reg", "regional", "rgnl", "state", "terminal", "ut", "uo", "can",
    // single letters left where a data set cut a long station name short
    "a", "i", "s", "u"};

bool isStationWord(std::string_view word) {
  const std::string w = lower(word);
  return std::find(std::begin(kStationWords), std::end(kStationWords), w) !=
         std::end(kStationWords);
}

// Place names that contain a hyphen themselves; a hyphen elsewhere separates the city from the
// station in published file names ("Phoenix-Sky.Harbor.Intl.AP").
constexpr std::array<std::string_view, 4> kHyphenatedPlaces = {"Wilkes-Barre", "Winston-Salem",
                                                               "Sedro-Woolley", "Port-au-Prince"};

std::vector<std::string> words(std::string_view text, bool dotIsBlank) {
  // Parenthesised remarks ("AWASSA_(LAKE)", "PUERTO_BARRIOS(MIL)") are not part of the name.
  std::string cleaned;
  int depth = 0;
  for (char c : text) {
    if (c == '(') {
      ++depth;
      cleaned += ' ';
    } else if (c == ')') {
      if (depth > 0) --depth;
      cleaned += ' ';
    } else if (depth == 0) {
      cleaned += (c == '_' || (dotIsBlank && c == '.')) ? ' ' : c;
    }
  }
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < cleaned.size()) {
    while (i < cleaned.size() && cleaned[i] == ' ') ++i;
    std::size_t j = i;
    while (j < cleaned.size() && cleaned[j] != ' ') ++j;
    if (j > i) out.push_back(cleaned.substr(i, j - i));
    i = j;
  }
  return out;
}

void dropTrailingStationWords(std::vector<std::string>& ws, std::size_t keep) {
  while (ws.size() > keep && isStationWord(ws.back())) ws.pop_back();
}

std::string join(const std::vector<std::string>& ws, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count && i < ws.size(); ++i) {
    if (i > 0) out += ' ';
    out += ws[i];
  }
  return out;
}

/// Words followed by the region, dropping words from the end until it fits in 32 characters
/// (the first word is kept whole as long as any of it fits, and cut only when it alone is too
/// long).
std::string fitName(const std::vector<std::string>& ws, const std::string& region) {
  const std::string suffix = region.empty() ? std::string() : " " + region;
  for (std::size_t n = ws.size(); n >= 1; --n) {
    const std::string text = join(ws, n);
    if (text.size() + suffix.size() <= kNameCapacity) return text + suffix;
  }
  const std::size_t room = kNameCapacity > suffix.size() ? kNameCapacity - suffix.size() : 0;
  std::string first = ws.empty() ? std::string() : ws.front().substr(0, room);
  std::string out = first + suffix;
  if (first.empty() && !out.empty() && out.front() == ' ') out.erase(0, 1);
  return out.substr(0, kNameCapacity);
}

bool hasSmallLetter(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; });
}

/// Words of all-capital text ("BAHIA_HONDA") in title case.
void titleCase(std::vector<std::string>& ws) {
  for (auto& w : ws) {
    bool first = true;
    for (char& c : w) {
      if (std::isalpha(static_cast<unsigned char>(c))) {
        c = static_cast<char>(first ? std::toupper(static_cast<unsigned char>(c))
                                    : std::tolower(static_cast<unsigned char>(c)));
        first = false;
      } else {
        first = true;  // "S.SALVADOR" -> "S.Salvador"
      }
    }
  }
}

/// The station text of a file name that follows the published pattern and agrees with the
/// LOCATION line; empty otherwise.
std::string stationFromFileName(const EpwLocation& location, std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  std::string stem(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
  if (stem.size() > 3 && lower(stem.substr(stem.size() - 3)) == ".gz") stem.resize(stem.size() - 3);
  if (stem.size() > 4 && lower(stem.substr(stem.size() - 4)) == ".epw")
    stem.resize(stem.size() - 4);
  const std::size_t setSep = stem.rfind('_');
  if (setSep == std::string::npos) return {};
  std::string left = stem.substr(0, setSep);
  const std::string wmo(trim(location.wmo));
  if (wmo.empty() || left.size() <= wmo.size() + 1 ||
      left.compare(left.size() - wmo.size() - 1, wmo.size() + 1, "." + wmo) != 0)
    return {};
  left.resize(left.size() - wmo.size() - 1);
  const std::string country(trim(location.country));
  if (country.empty() || !startsWithNoCase(left, country + "_")) return {};
  left.erase(0, country.size() + 1);
  const std::string state(trim(location.stateProvince));
  if (!state.empty() && state != "-" && startsWithNoCase(left, state + "_"))
    left.erase(0, state.size() + 1);
  return left;
}

}  // namespace

std::vector<std::string_view> splitLines(std::string_view text, std::size_t maxLines) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    if (lines.size() + 1 == maxLines) {
      lines.push_back(text.substr(start));
      break;
    }
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

SiteNames siteNamesFor(const EpwLocation& location, std::string_view fileName) {
  const std::string country(trim(location.country));
  const std::string state(trim(location.stateProvince));
  std::string region;
  if (country == "USA" && state.size() == 2) {
    region = state;
  } else if (!country.empty() && country != "-") {
    region = country;
  } else if (!state.empty() && state != "-") {
    region = state;
  }
  for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  region = toWindows1252(region);

  std::string station = stationFromFileName(location, fileName);
  const bool fromFileName = !station.empty();
  if (!fromFileName) station = std::string(trim(location.city));
  station = toWindows1252(station);

  // Split into the city and the station that serves it: at the first "/" of a LOCATION
  // city, at the first "-" or "/" of a file name's station text.
  std::size_t searchFrom = 0;
  for (std::string_view place : kHyphenatedPlaces)
    if (startsWithNoCase(station, place)) searchFrom = place.size();
  const std::size_t sep = station.find_first_of(fromFileName ? "-/" : "/", searchFrom);
  const std::string cityText = station.substr(0, sep);
  std::string rest = sep == std::string::npos ? std::string() : station.substr(sep + 1);
  std::replace(rest.begin(), rest.end(), '-', ' ');
  std::replace(rest.begin(), rest.end(), '/', ' ');

  std::vector<std::string> cityWords = words(cityText, fromFileName);
  std::vector<std::string> stationWords = words(rest, fromFileName);
  if (cityWords.empty()) {
    cityWords = stationWords;
    stationWords.clear();
  }
  // All-capital text ("BAHIA_HONDA") reads better in title case; mixed-case text keeps its
  // capitals ("McCarran", "NREL").
  if (!hasSmallLetter(station)) {
    titleCase(cityWords);
    titleCase(stationWords);
  }
  dropTrailingStationWords(cityWords, 1);
  // Station words that repeat the city ("Rochester-Greater.Rochester.Intl.AP") add nothing.
  std::vector<std::string> extra;
  for (const auto& w : stationWords) {
    const bool repeats = std::any_of(cityWords.begin(), cityWords.end(),
                                     [&](const std::string& c) { return lower(c) == lower(w); });
    if (!repeats) extra.push_back(w);
  }
  dropTrailingStationWords(extra, 0);

  SiteNames names;
  names.name = fitName(cityWords, region);
  std::vector<std::string> qualified = cityWords;
  qualified.insert(qualified.end(), extra.begin(), extra.end());
  names.qualifiedName = fitName(qualified, region);
  return names;
}

// ---------------------------------------------------------------- the hourly data

namespace {

int daysInMonth(int month, bool leap) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (month == 2 && leap) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

/// A field of the file as a message quotes it: blanks trimmed, control characters as \xNN.
/// EPW files are UTF-8 (plain ASCII mostly); older ones are single-byte Windows text.
std::string quotedField(std::string_view field) {
  const std::string_view text = trim(field);
  return model::printableText(text, model::isWellFormedUtf8(text)
                                        ? model::TextEncoding::Utf8
                                        : model::TextEncoding::Windows1252);
}

[[noreturn]] void fail(const std::string& path, std::size_t lineNo, const std::string& cause) {
  throw FileError(path, path + ": line " + std::to_string(lineNo) + ": " + cause);
}

EpwLocation parseLocation(std::string_view line, const std::string& path) {
  const auto f = splitFields(line);
  if (f.empty() || lower(trim(f[0])) != "location")
    fail(path, 1, "not an EPW weather file (the first line is not a LOCATION line)");
  if (f.size() < 10) fail(path, 1, "the LOCATION line has fewer than 10 fields");
  EpwLocation loc;
  loc.city = std::string(trim(f[1]));
  loc.stateProvince = std::string(trim(f[2]));
  loc.country = std::string(trim(f[3]));
  loc.dataSource = std::string(trim(f[4]));
  loc.wmo = std::string(trim(f[5]));
  const auto number = [&](std::size_t i, const char* what, double lo, double hi) {
    const auto v = parseNumber(f[i]);
    if (!v || *v < lo || *v > hi)
      fail(path, 1,
           std::string("LOCATION ") + what + " '" + quotedField(f[i]) + "' is not a number in " +
               std::to_string(static_cast<int>(lo)) + ".." + std::to_string(static_cast<int>(hi)));
    return *v;
  };
  loc.latitudeDeg = number(6, "latitude", -90, 90);
  loc.longitudeDeg = number(7, "longitude", -180, 180);
  loc.timeZoneH = number(8, "time zone", -12, 14);
  loc.elevationM = number(9, "elevation", -1000, 9999);
  return loc;
}

/// Heating 99.6 % and cooling 0.4 % dry-bulb design temperatures [°C] of a DESIGN CONDITIONS
/// line: the second value after "Heating" (the first is the coldest month) and the third after
/// "Cooling" (after the hottest month and the mean daily range). 0 when absent.
void parseDesignConditions(std::string_view line, double& heatingC, double& coolingC,
                           bool& haveHeating, bool& haveCooling) {
  // A design temperature outside what air takes (the same bounds as the hourly dry-bulb
  // values) is no value at all; left in, a huge one would not even fit the weather record.
  const auto temperature = [](std::string_view field) -> std::optional<double> {
    const auto v = parseNumber(field);
    if (v && *v > -70.0 && *v < 70.0) return v;
    return std::nullopt;
  };
  const auto f = splitFields(line);
  for (std::size_t i = 0; i < f.size(); ++i) {
    const std::string key = lower(trim(f[i]));
    if (key == "heating" && i + 2 < f.size()) {
      if (const auto v = temperature(f[i + 2])) {
        heatingC = *v;
        haveHeating = true;
      }
    } else if (key == "cooling" && i + 3 < f.size()) {
      if (const auto v = temperature(f[i + 3])) {
        coolingC = *v;
        haveCooling = true;
      }
    }
  }
}

}  // namespace

EpwImport parseEpw(std::string_view text, const std::string& path) {
  // Enough lines for the header, a leap year and one line too many.
  std::vector<std::string_view> lines =
      splitLines(text, static_cast<std::size_t>(kHeaderLines + kHoursPerLeapYear + 1));
  while (!lines.empty() && trim(lines.back()).empty()) lines.pop_back();
  if (lines.empty()) fail(path, 1, "the file is empty");

  EpwImport result;
  result.location = parseLocation(lines[0], path);
  if (lines.size() <= static_cast<std::size_t>(kHeaderLines))
    fail(path, lines.size() + 1,
         "the file ends before the hourly data (an EPW file has 8 header lines, then 8760 "
         "hourly lines)");
  if (!startsWithNoCase(trim(lines[kHeaderLines - 1]), "DATA PERIODS"))
    fail(path, kHeaderLines,
         "expected the DATA PERIODS line that ends the 8 header lines of an EPW file");

  double designHeatingC = 0, designCoolingC = 0;
  bool haveHeating = false, haveCooling = false;
  for (int i = 1; i < kHeaderLines - 1; ++i)
    if (startsWithNoCase(trim(lines[static_cast<std::size_t>(i)]), "DESIGN CONDITIONS"))
      parseDesignConditions(lines[static_cast<std::size_t>(i)], designHeatingC, designCoolingC,
                            haveHeating, haveCooling);

  const std::size_t dataLines = lines.size() - kHeaderLines;
  // A leap year shows itself by February 29 at its place (day 60, hour 1).
  bool leap = false;
  constexpr std::size_t kFeb29Index = 59 * 24;
  if (dataLines >= static_cast<std::size_t>(kHoursPerLeapYear)) {
    const auto f = splitFields(lines[kHeaderLines + kFeb29Index]);
    leap = f.size() > kFieldDay && parseNumber(f[kFieldMonth]) == 2.0 &&
           parseNumber(f[kFieldDay]) == 29.0;
  }
  const std::size_t expected = leap ? kHoursPerLeapYear : kHoursPerYear;
  MonthlyMeans sums(result.location.elevationM);
  int month = 1, day = 1, hour = 1;  // the hour the next line must hold
  const std::size_t checked = std::min(dataLines, expected);
  for (std::size_t i = 0; i < checked; ++i) {
    const std::size_t lineNo = kHeaderLines + i + 1;
    const std::string_view line = lines[kHeaderLines + i];
    const auto f = splitFields(line);
    if (f.size() <= kFieldAlbedo)
      fail(path, lineNo,
           "an hourly line needs at least " + std::to_string(kFieldAlbedo + 1) +
               " comma-separated fields, this one has " + std::to_string(f.size()));
    const auto value = [&](std::size_t field, const char* what) -> std::optional<double> {
      if (trim(f[field]).empty()) return std::nullopt;  // an empty field counts as missing
      const auto v = parseNumber(f[field]);
      if (!v)
        fail(path, lineNo,
             std::string(what) + " (field " + std::to_string(field + 1) + ") '" +
                 quotedField(f[field]) + "' is not a number");
      return v;
    };
    const auto m = value(kFieldMonth, "month");
    const auto d = value(kFieldDay, "day");
    const auto h = value(kFieldHour, "hour");
    if (!m || !d || !h || *m != month || *d != day || *h != hour) {
      const auto show = [&](std::size_t field) { return quotedField(f[field]); };
      fail(path, lineNo,
           "expected month " + std::to_string(month) + ", day " + std::to_string(day) + ", hour " +
               std::to_string(hour) + " of a full year, found month " + show(kFieldMonth) +
               ", day " + show(kFieldDay) + ", hour " + show(kFieldHour));
    }

    // EPW marks a missing value with 99.9 (temperatures), 999999 (pressure), 9999 (radiation)
    // and 999 (albedo); values outside what the quantity can physically take are treated the
    // same way (MonthlyMeans).
    const auto dryBulb = value(kFieldDryBulb, "dry-bulb temperature");
    const auto dewPoint = value(kFieldDewPoint, "dew-point temperature");
    const auto pressure = value(kFieldPressure, "station pressure");
    const auto global = value(kFieldGlobalHorizontal, "global horizontal radiation");
    const auto albedo = value(kFieldAlbedo, "albedo");
    sums.add(month, hour, dryBulb, dewPoint, pressure, global, albedo);

    if (++hour > 24) {
      hour = 1;
      if (++day > daysInMonth(month, leap)) {
        day = 1;
        ++month;
      }
    }
  }
  if (dataLines < expected)
    fail(path, lines.size() + 1,
         "the file ends after " + std::to_string(dataLines) + " hourly lines; a full year has " +
             std::to_string(expected));
  if (dataLines > expected)
    fail(path, kHeaderLines + expected + 1,
         "more hourly lines than one year holds (" + std::to_string(expected) + ")");

  model::DataRec& rec = result.record;
  sums.store(rec, path);
  rec.CityNo = 0;
  rec.Latitude = Real48::fromDouble(result.location.latitudeDeg);
  rec.DesignH = Real48::fromDouble(haveHeating ? fahrenheit(designHeatingC) : 0.0);
  rec.DesignC = Real48::fromDouble(haveCooling ? fahrenheit(designCoolingC) : 0.0);
  rec.DesignW = Real48::fromDouble(0.0);
  rec.BaseTemp = Real48::fromDouble(65.0);

  result.names = siteNamesFor(result.location, path);
  rec.setName(result.names.name);
  return result;
}

namespace {

FileError tooLarge(const std::string& path) {
  return FileError(path, "Cannot import " + path + ": the weather data is larger than " +
                             std::to_string(kMaxEpwBytes >> 20) +
                             " MB, far more than a year of hourly EPW lines");
}

}  // namespace

std::string readPossiblyCompressedFile(const std::string& path) {
  // Read up to the bound, not by the size the file system reports: a device or a pipe has
  // none and may never end.
  std::string raw = model::readFileBounded(path, kMaxEpwBytes, "open", tooLarge(path).what());
  if (raw.size() < 2 || static_cast<unsigned char>(raw[0]) != 0x1F ||
      static_cast<unsigned char>(raw[1]) != 0x8B)
    return raw;

  // gzip: inflate every member (a file may hold several concatenated members).
  std::string out;
  z_stream zs{};
  if (inflateInit2(&zs, 15 + 16) != Z_OK)
    throw FileError(path, "Cannot decompress " + path + ": zlib could not start");
  zs.next_in = reinterpret_cast<Bytef*>(raw.data());
  zs.avail_in = static_cast<uInt>(raw.size());
  std::array<char, 65536> buffer{};
  int status = Z_OK;
  while (true) {
    zs.next_out = reinterpret_cast<Bytef*>(buffer.data());
    zs.avail_out = static_cast<uInt>(buffer.size());
    status = inflate(&zs, Z_NO_FLUSH);
    out.append(buffer.data(), buffer.size() - zs.avail_out);
    if (out.size() > kMaxEpwBytes) {
      inflateEnd(&zs);
      throw tooLarge(path);
    }
    if (status == Z_STREAM_END) {
      if (zs.avail_in == 0) break;
      inflateReset(&zs);  // next member
      continue;
    }
    if (status != Z_OK) break;
    if (zs.avail_in == 0 && zs.avail_out != 0) {
      status = Z_BUF_ERROR;  // input ended inside a member
      break;
    }
  }
  const std::size_t offset = raw.size() - zs.avail_in;
  inflateEnd(&zs);
  if (status != Z_STREAM_END) {
    const std::string cause = status == Z_BUF_ERROR ? "the compressed data ends too early"
                                                    : "the compressed data is damaged";
    throw FileError(path, "Cannot decompress " + path + ": " + cause + " (near byte " +
                              std::to_string(offset) + ")");
  }
  return out;
}

EpwImport importEpw(const std::string& path) {
  return parseEpw(readPossiblyCompressedFile(path), path);
}

}  // namespace pvo::weather
