// The weather reader of an NSRDB PSM CSV (30 or 60 minutes), as import and the hourly check call
// it.

#include <cstddef>
#include <cstdint>

#include "fuzz_weather_year.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return pvo::fuzz::fuzzWeatherYear(data, size, pvo::weather::WeatherFormat::Nsrdb);
}
