// Reading an EPW typical year hour by hour for the hourly check.
//
// The file is first read by the EPW importer, which checks everything a full year must have
// (the LOCATION and DATA PERIODS lines, one line per hour in calendar order, numbers where
// numbers belong) and names the file, the line and the cause of any fault. This pass then only
// takes the hourly values, filling missing ones:
//  - irradiance (9999, empty, or negative): when the other two of global, direct normal and
//    diffuse are present and the sun is up, from the closure GHI = DNI cos(theta_z) + DHI;
//    otherwise 0 (an hour with no measurement adds nothing, as a missing hour adds nothing to
//    the importer's monthly mean);
//  - dry-bulb temperature (99.9, empty, or outside -70..70 °C): linear interpolation between
//    the nearest valid hours before and after (the nearest one at the ends of the year);
//  - albedo (999, empty, 0, or above 1): the month's mean of its valid values, 0.2 when the
//    month has none, as the importer fills the month's reflectance.
// The count of each kind of filled value goes into the year's notes.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "core/hourly/epw_sun.h"
#include "core/hourly/hourly_check.h"
#include "core/hourly/solar_position.h"
#include "core/model/errors.h"

namespace pvo::hourly {
namespace {

constexpr int kHeaderLines = 8;
constexpr std::size_t kFieldYear = 0, kFieldMonth = 1, kFieldDay = 2, kFieldHour = 3,
                      kFieldDryBulb = 6, kFieldGhi = 13, kFieldDni = 14, kFieldDhi = 15,
                      kFieldAlbedo = 32;

std::optional<double> number(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '+'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

/// Field `index` of a comma-separated line (the importer has checked that it exists).
std::string_view field(std::string_view line, std::size_t index) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  const std::size_t end = line.find(',', start);
  return line.substr(start, end == std::string_view::npos ? end : end - start);
}

std::optional<double> irradiance(std::string_view text) {
  const auto v = number(text);
  if (!v || *v < 0 || *v >= 9999) return std::nullopt;
  return v;
}

/// The year of an hourly line: 0 when the field is empty (the sun then takes the year 2000),
/// otherwise a whole number the solar position algorithm is stated for, years -2000..6000
/// whose ΔT (Espenak and Meeus) is within ±8000 s. Anything else is refused, naming the file
/// and the line: a year such as 1e300 or 99999 would otherwise reach the sun as a number no
/// calendar or int holds.
int yearOf(std::string_view line, const std::string& path, int lineNo) {
  std::string_view text = field(line, kFieldYear);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return 0;
  const auto v = number(text);
  const auto refuse = [&](const std::string& why) {
    throw FileError(path, path + ": line " + std::to_string(lineNo) + ": year '" +
                              std::string(text) + "' " + why);
  };
  if (!v || *v != std::floor(*v)) refuse("is not a whole number");
  if (*v < kSunFirstYear || *v > kSunLastYear)
    refuse("is outside " + std::to_string(kSunFirstYear) + ".." + std::to_string(kSunLastYear) +
           ", the years the solar position algorithm is stated for");
  const int year = static_cast<int>(*v);
  if (std::fabs(defaultDeltaT(year + 0.5)) > kSunMaxDeltaTS)
    refuse("has a ΔT of " + std::to_string(std::lround(defaultDeltaT(year + 0.5))) +
           " s, beyond the ±8000 s the solar position algorithm is stated for");
  return year;
}

void note(std::vector<std::string>& notes, int count, const std::string& what) {
  if (count > 0) notes.push_back(std::to_string(count) + " missing " + what);
}

/// An hour as the file gives it, before missing values are filled.
struct RawHour {
  EpwHour h;
  std::optional<double> ghi, dni, dhi, dryBulb, albedo;
};

/// Fills the missing values of `raw` (29 February already left out) into `year.hours`.
void fillHours(EpwYear& year, const std::vector<RawHour>& raw);

}  // namespace

EpwYear parseEpwYear(std::string_view text, const std::string& path) {
  EpwYear year;
  {
    weather::EpwImport imported = weather::parseEpw(text, path);  // validates the whole file
    year.location = imported.location;
    year.monthlyMeans = imported.record;
  }
  year.path = path;
  std::vector<RawHour> raw;
  raw.reserve(8760);

  std::size_t start = 0;
  int lineNo = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (++lineNo <= kHeaderLines) continue;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The importer allows blank lines only after the last hour.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    EpwHour h;
    h.year = yearOf(line, path, lineNo);
    h.month = static_cast<int>(number(field(line, kFieldMonth)).value_or(0));
    h.day = static_cast<int>(number(field(line, kFieldDay)).value_or(0));
    h.hour = static_cast<int>(number(field(line, kFieldHour)).value_or(0));
    if (h.month == 2 && h.day == 29) {
      year.leapDaySkipped = true;
      continue;
    }
    const auto t = number(field(line, kFieldDryBulb));
    const auto a = number(field(line, kFieldAlbedo));
    raw.push_back({h, irradiance(field(line, kFieldGhi)), irradiance(field(line, kFieldDni)),
                   irradiance(field(line, kFieldDhi)), t && *t > -70 && *t < 70 ? t : std::nullopt,
                   a && *a > 0 && *a <= 1 ? a : std::nullopt});
  }
  fillHours(year, raw);
  return year;
}

namespace {

void fillHours(EpwYear& year, const std::vector<RawHour>& raw) {
  const std::string& path = year.path;
  year.hours.reserve(8760);
  std::vector<std::optional<double>> dryBulb;
  std::vector<std::optional<double>> albedo;
  dryBulb.reserve(8760);
  albedo.reserve(8760);
  const EpwSunSite site = makeEpwSunSite(year.location);
  EpwSunCursor cursor;
  int filledGhi = 0, filledDni = 0, filledDhi = 0, zeroIrradiance = 0;
  for (const RawHour& r : raw) {
    EpwHour h = r.h;
    auto ghi = r.ghi;
    auto dni = r.dni;
    auto dhi = r.dhi;
    if (!ghi || !dni || !dhi) {
      const HourSun sun = epwHourSun(site, cursor, h.year, h.month, h.day, h.hour, 0).sun;
      const int present = (ghi ? 1 : 0) + (dni ? 1 : 0) + (dhi ? 1 : 0);
      if (present == 2 && sun.up && sun.cosZenith > 0.05) {
        if (!ghi) {
          ghi = *dni * sun.cosZenith + *dhi;
          ++filledGhi;
        } else if (!dhi) {
          dhi = std::max(0.0, *ghi - *dni * sun.cosZenith);
          ++filledDhi;
        } else {
          dni = std::max(0.0, (*ghi - *dhi) / sun.cosZenith);
          ++filledDni;
        }
      } else {
        zeroIrradiance += 3 - present;
      }
    }
    h.ghiWh = ghi.value_or(0);
    h.dniWh = dni.value_or(0);
    h.dhiWh = dhi.value_or(0);
    dryBulb.push_back(r.dryBulb);
    albedo.push_back(r.albedo);
    year.hours.push_back(h);
  }

  // Dry bulb: linear interpolation across gaps.
  const std::size_t n = year.hours.size();
  int filledT = 0;
  std::size_t prev = n;  // last valid index before, n when none yet
  for (std::size_t i = 0; i < n; ++i) {
    if (dryBulb[i]) {
      year.hours[i].dryBulbC = *dryBulb[i];
      prev = i;
      continue;
    }
    ++filledT;
    std::size_t next = i + 1;
    while (next < n && !dryBulb[next]) ++next;
    if (prev == n && next == n) {
      year.hours[i].dryBulbC = 0;  // the importer refuses such a file before this
    } else if (prev == n) {
      year.hours[i].dryBulbC = *dryBulb[next];
    } else if (next == n) {
      year.hours[i].dryBulbC = *dryBulb[prev];
    } else {
      const double w = static_cast<double>(i - prev) / static_cast<double>(next - prev);
      year.hours[i].dryBulbC = *dryBulb[prev] + w * (*dryBulb[next] - *dryBulb[prev]);
    }
  }

  // Albedo: the month's mean of its valid values, 0.2 without any.
  std::array<double, 13> sum{};
  std::array<int, 13> count{};
  for (std::size_t i = 0; i < n; ++i) {
    if (!albedo[i]) continue;
    const auto m = static_cast<std::size_t>(year.hours[i].month);
    sum[m] += *albedo[i];
    ++count[m];
  }
  int filledAlbedo = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto m = static_cast<std::size_t>(year.hours[i].month);
    if (albedo[i]) {
      year.hours[i].albedo = *albedo[i];
    } else {
      ++filledAlbedo;
      year.hours[i].albedo = count[m] > 0 ? sum[m] / count[m] : 0.2;
    }
  }

  note(year.notes, filledGhi, "global horizontal values filled from direct and diffuse");
  note(year.notes, filledDni, "direct normal values filled from global and diffuse");
  note(year.notes, filledDhi, "diffuse horizontal values filled from global and direct");
  note(year.notes, zeroIrradiance, "irradiance values taken as 0");
  note(year.notes, filledT, "dry-bulb temperatures interpolated between neighbouring hours");
  note(year.notes, filledAlbedo, "albedo values filled with the month's mean");
  if (year.leapDaySkipped) year.notes.push_back("29 February left out");
  if (n != 8760)
    throw FileError(path, path + ": the hourly data holds " + std::to_string(n) +
                              " hours outside 29 February; a typical year has 8760");
}

}  // namespace

EpwYear readEpwYear(const std::string& path) {
  return parseEpwYear(weather::readPossiblyCompressedFile(path), path);
}

EpwYear hourlyYearOf(const weather::WeatherYear& weatherYear, const std::string& path) {
  if (!weatherYear.hasDirectAndDiffuse)
    throw FileError(path, path +
                              ": the hourly check needs direct normal and diffuse "
                              "irradiance, and the file has no columns for them");
  EpwYear year;
  year.location = weatherYear.location;
  year.monthlyMeans = weather::importOf(weatherYear, path).record;
  year.path = path;
  year.notes.push_back(std::string(weather::formatName(weatherYear.format)) + ": " +
                       weatherYear.timeNote);
  std::vector<RawHour> raw;
  raw.reserve(8760);
  for (const weather::WeatherHour& w : weatherYear.hours) {
    if (w.month == 2 && w.day == 29) {
      year.leapDaySkipped = true;
      continue;
    }
    EpwHour h;
    h.year = w.year;
    h.month = w.month;
    h.day = w.day;
    h.hour = w.hour;
    raw.push_back({h, w.ghiWh, w.dniWh, w.dhiWh, w.dryBulbC, w.albedo});
  }
  fillHours(year, raw);
  return year;
}

EpwYear parseWeatherHours(std::string_view text, const std::string& path) {
  if (weather::detectWeatherFormat(text, path) == weather::WeatherFormat::Epw)
    return parseEpwYear(text, path);
  return hourlyYearOf(weather::parseWeatherYear(text, path), path);
}

EpwYear readWeatherHours(const std::string& path) {
  return parseWeatherHours(weather::readPossiblyCompressedFile(path), path);
}

}  // namespace pvo::hourly
