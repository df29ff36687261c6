#include "core/weather/weather_ranges.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/model/errors.h"
#include "core/model/format.h"
#include "core/model/printable.h"
#include "core/model/shown_text.h"
#include "core/weather/weather_edit.h"

namespace pvo::weather {
namespace {

using model::UnitSystemType;

constexpr std::array<int, 13> kDaysOfMonth = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

/// The program's radiation factor: Btu/ft² = 0.088 x kJ/m².
constexpr double kBtuPerFt2PerKJPerM2 = 0.088;

/// A value at a bound, converted there and back between unit systems, may differ from the
/// bound in its last bits; that is no reason to refuse it.
bool inRange(double value, const WeatherRange& range) {
  const auto slack = [](double bound) { return 1e-9 * std::max(1.0, std::abs(bound)); };
  return value >= range.low - slack(range.low) && value <= range.high + slack(range.high);
}

/// The unit of a grid column in a message: its heading's unit without the brackets, written as
/// the heading shows it.
std::string unitSuffix(int column, UnitSystemType units) {
  std::string unit = weatherUnitLabel(column, units);
  if (unit.size() < 2) return "";
  return " " + model::raisedPowers(unit.substr(1, unit.size() - 2));
}

std::string fixed(double value, int decimals) {
  return model::FormatNum({model::DecStyle::FixedDecimal, static_cast<std::int16_t>(decimals)},
                          value);
}

}  // namespace

double dailyExtraterrestrialKJ(double latitudeDeg, int dayOfYear) {
  using model::kDegToRad;
  const double n = dayOfYear;
  // Cooper's declination, eq. 1.6.1a: delta = 23.45 sin(360 (284 + n) / 365).
  const double declinationRad =
      23.45 * std::sin(360.0 * (284.0 + n) / 365.0 * kDegToRad) * kDegToRad;
  const double latitudeRad = std::clamp(latitudeDeg, -90.0, 90.0) * kDegToRad;
  // Sunset hour angle, eq. 1.6.10: cos(omega_s) = -tan(phi) tan(delta); beyond -1 the sun does
  // not set, beyond 1 it does not rise.
  const double cosSunset = -std::tan(latitudeRad) * std::tan(declinationRad);
  if (cosSunset >= 1.0) return 0.0;
  const double sunsetRad = std::acos(std::max(cosSunset, -1.0));
  // Eq. 1.4.1b: the distance to the sun through the year.
  const double distanceFactor = 1.0 + 0.033 * std::cos(360.0 * n / 365.0 * kDegToRad);
  // Eq. 1.10.3, in J/m² with the solar constant in W/m²; / 1000 for kJ/m².
  constexpr double kPi = 3.14159265358979323846;
  const double h0 = 24.0 * 3600.0 * kBoundSolarConstantW / kPi * distanceFactor *
                    (std::cos(latitudeRad) * std::cos(declinationRad) * std::sin(sunsetRad) +
                     sunsetRad * std::sin(latitudeRad) * std::sin(declinationRad)) /
                    1000.0;
  return std::max(h0, 0.0);
}

double monthlyExtraterrestrialKJ(double latitudeDeg, int month) {
  month = std::clamp(month, 1, 12);
  int first = 1;
  for (int m = 1; m < month; ++m) first += kDaysOfMonth[static_cast<std::size_t>(m)];
  const int days = kDaysOfMonth[static_cast<std::size_t>(month)];
  double sum = 0;
  for (int d = 0; d < days; ++d) sum += dailyExtraterrestrialKJ(latitudeDeg, first + d);
  return sum / days;
}

double radiationHighKJ(double latitudeDeg, int month) {
  return kRadiationBoundFactor * monthlyExtraterrestrialKJ(latitudeDeg, month) +
         kTwilightAllowanceKJ;
}

model::RadiationBounds radiationBounds(double latitudeDeg) {
  model::RadiationBounds b;
  b.known = true;
  b.latitudeDeg = latitudeDeg;
  for (int m = 1; m <= 12; ++m)
    b.highKJ[static_cast<std::size_t>(m)] = radiationHighKJ(latitudeDeg, m);
  return b;
}

WeatherRange weatherRange(int column, int month, double latitudeDeg, UnitSystemType units) {
  const bool english = units == UnitSystemType::Eng;
  switch (column) {
    case 1: {
      const double highKJ = radiationHighKJ(latitudeDeg, month);
      return {0.0, english ? highKJ * kBtuPerFt2PerKJPerM2 : highKJ};
    }
    case 2:
      return english ? WeatherRange{kLowestTemperatureC * 1.8 + 32, kHighestTemperatureC * 1.8 + 32}
                     : WeatherRange{kLowestTemperatureC, kHighestTemperatureC};
    case 3:
      return {0.0, kHighestHumidityRatio};
    default:
      return {0.0, 1.0};
  }
}

std::optional<WeatherProblem> checkWeatherValue(int month, int column, double value,
                                                double latitudeDeg, UnitSystemType units) {
  if (value == kMissingWeatherValue) return std::nullopt;
  const WeatherRange range = weatherRange(column, month, latitudeDeg, units);
  if (inRange(value, range)) return std::nullopt;
  return WeatherProblem{month, column, value, range, false};
}

namespace {

/// The record's problems as findWeatherProblem describes them, with the radiation range of a
/// month from `radiation` (latitude, month): the bounds computed there and then, or kept.
template <typename RadiationRange>
std::optional<WeatherProblem> firstProblem(const model::DataRec& rec, UnitSystemType units,
                                           bool missingAllowed, bool missingHumidityAllowed,
                                           const RadiationRange& radiation) {
  const double latitude = rec.Latitude.toDouble();
  if (!(latitude >= -90.0 && latitude <= 90.0))
    return WeatherProblem{0, 0, latitude, {-90.0, 90.0}, false};
  for (int m = 1; m <= 12; ++m) {
    for (int column = 1; column <= kWeatherColumns; ++column) {
      const double value = weatherValue(rec, column, m);
      const bool missing = value == kMissingWeatherValue;
      if (missing && (missingAllowed || (column == 3 && missingHumidityAllowed))) continue;
      const WeatherRange range =
          column == 1 ? radiation(latitude, m) : weatherRange(column, m, latitude, units);
      if (missing) return WeatherProblem{m, column, value, range, true};
      if (!inRange(value, range)) return WeatherProblem{m, column, value, range, false};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<WeatherProblem> findWeatherProblem(const model::DataRec& rec, UnitSystemType units,
                                                 bool missingAllowed, bool missingHumidityAllowed) {
  return firstProblem(
      rec, units, missingAllowed, missingHumidityAllowed,
      [units](double latitude, int month) { return weatherRange(1, month, latitude, units); });
}

std::optional<WeatherProblem> findWeatherProblem(const model::DataRec& rec, UnitSystemType units,
                                                 bool missingAllowed, bool missingHumidityAllowed,
                                                 const model::RadiationBounds& bounds) {
  return firstProblem(
      rec, units, missingAllowed, missingHumidityAllowed, [&bounds, units](double, int month) {
        const double highKJ = bounds.highKJ[static_cast<std::size_t>(month)];
        return WeatherRange{0.0,
                            units == UnitSystemType::Eng ? highKJ * kBtuPerFt2PerKJPerM2 : highKJ};
      });
}

std::string WeatherProblem::message(const std::string& name, UnitSystemType units) const {
  const std::string owner = "The weather data of \"" +
                            model::printableText(name, model::TextEncoding::Windows1252) +
                            "\" has no valid ";
  if (column == 0) {
    return owner + "latitude (" + fixed(value, 1) + "\u00B0); it must lie between " +
           fixed(range.low, 1) + " and " + fixed(range.high, 1) + "\u00B0.";
  }
  const int decimals = weatherDecimals(column);
  const std::string unit = unitSuffix(column, units);
  // The radiation bound is shown rounded down, so that every value shown below it is valid.
  const std::string low = fixed(range.low, decimals);
  const std::string high = fixed(column == 1 ? std::floor(range.high) : range.high, decimals);
  std::string shown;
  if (missing) {
    shown = fixed(value, 0) + ", an empty cell";
  } else {
    shown = fixed(value, decimals);
    // Rounded to the grid's decimals a value just outside would read as the bound itself.
    const model::ParsedNumber back = model::ParseNumber(shown);
    if (shown == low || shown == high ||
        (back.ok && inRange(static_cast<double>(back.value), range))) {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.9g", value);
      shown = buf;
    }
    shown += unit;
  }
  std::string text = owner + "\"" + weatherHeading(column) + "\" for " + fullMonthName(month) +
                     " (" + shown + "); it must lie between " + low + " and " + high + unit;
  if (column == 1)
    text += ", the radiation outside the atmosphere at the location's latitude with a margin";
  return text + ".";
}

void checkWeatherForCalculation(const model::DataRec& rec, UnitSystemType units,
                                const std::string& name) {
  if (const auto problem = findWeatherProblem(rec, units, false, true))
    throw InputError(problem->message(name, units));
}

void checkWeatherForCalculation(const model::DataRec& rec, UnitSystemType units,
                                const std::string& name, model::RadiationBounds& bounds) {
  const double latitude = rec.Latitude.toDouble();
  // A latitude outside -90..90 is the record's first problem; no bounds are needed for it.
  if (!(latitude >= -90.0 && latitude <= 90.0)) return checkWeatherForCalculation(rec, units, name);
  // The bounds belong to the latitude's exact value (a -0.0 is another key than 0.0).
  if (!bounds.known ||
      std::bit_cast<std::uint64_t>(bounds.latitudeDeg) != std::bit_cast<std::uint64_t>(latitude)) {
    bounds = radiationBounds(latitude);
  }
  if (const auto problem = findWeatherProblem(rec, units, false, true, bounds))
    throw InputError(problem->message(name, units));
}

}  // namespace pvo::weather
