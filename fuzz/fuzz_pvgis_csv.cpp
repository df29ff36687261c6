// The weather reader of a PVGIS typical year as CSV, as import and the hourly check call it.

#include <cstddef>
#include <cstdint>

#include "fuzz_weather_year.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return pvo::fuzz::fuzzWeatherYear(data, size, pvo::weather::WeatherFormat::PvgisCsv);
}
