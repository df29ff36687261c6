#pragma once
// The hourly weather readers (weather_year.h) as the import and the hourly check call them,
// one fuzz target per format: bytes of another format are passed over at once, so that each
// target spends its time inside its own reader.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/hourly/hourly_check.h"
#include "core/model/errors.h"
#include "core/weather/weather_year.h"
#include "fuzz_support.h"

namespace pvo::fuzz {

inline int fuzzWeatherYear(const std::uint8_t* data, std::size_t size,
                           weather::WeatherFormat wanted) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    if (weather::detectWeatherFormat(text, "fuzz") != wanted) return 0;
  } catch (const FileError&) {
    return 0;
  }
  weather::EpwImport imported;
  try {
    imported = weather::parseWeatherFile(text, "fuzz");
  } catch (const FileError&) {
    return 0;
  }
  PVO_FUZZ_CHECK(imported.names.name.size() <= 32);
  PVO_FUZZ_CHECK(imported.record.name() == imported.names.name);
  const double latitude = imported.record.Latitude.toDouble();
  PVO_FUZZ_CHECK(latitude >= -90.0 && latitude <= 90.0);
  for (std::size_t m = 1; m <= 12; ++m) {
    PVO_FUZZ_CHECK(imported.record.H9[m].toDouble() >= 0.0);
    const double rho = imported.record.rho[m].toDouble();
    PVO_FUZZ_CHECK(rho > 0.0 && rho <= 1.0);
  }
  // An accepted year also reads hour by hour, or is refused for the check with a FileError.
  try {
    const hourly::EpwYear year = hourly::parseWeatherHours(text, "fuzz");
    PVO_FUZZ_CHECK(year.hours.size() == 8760);
    for (const auto& h : year.hours) {
      PVO_FUZZ_CHECK(std::isfinite(h.ghiWh) && h.ghiWh >= 0.0);
      PVO_FUZZ_CHECK(std::isfinite(h.dryBulbC));
    }
  } catch (const FileError&) {
  }
  return 0;
}

}  // namespace pvo::fuzz
