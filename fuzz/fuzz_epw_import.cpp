// The EPW importer as the new-weather-file command calls it: a file, plain or gzip-compressed
// (recognised by its first two bytes), that becomes one weather record.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/model/errors.h"
#include "core/weather/epw_import.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto path = pvo::fuzz::writeScratchFile("fuzz.epw", data, size);
  pvo::weather::EpwImport result;
  try {
    result = pvo::weather::importEpw(path.string());
  } catch (const pvo::FileError&) {
    return 0;
  }
  // What an accepted file gives must fit the weather record.
  PVO_FUZZ_CHECK(result.names.name.size() <= 32);
  PVO_FUZZ_CHECK(result.names.qualifiedName.size() <= 32);
  PVO_FUZZ_CHECK(result.record.name() == result.names.name);
  const double latitude = result.record.Latitude.toDouble();
  PVO_FUZZ_CHECK(latitude >= -90.0 && latitude <= 90.0);
  for (std::size_t m = 1; m <= 12; ++m) {
    PVO_FUZZ_CHECK(result.record.H9[m].toDouble() >= 0.0);
    const double rho = result.record.rho[m].toDouble();
    PVO_FUZZ_CHECK(rho > 0.0 && rho <= 1.0);
  }
  return 0;
}
