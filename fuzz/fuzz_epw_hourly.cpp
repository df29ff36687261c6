// The EPW reader of the hourly check: a file, plain or gzip-compressed, read hour by hour with
// its missing values filled, then scanned for irradiance no sky can give. A file is either
// refused with the program's own error or gives a full year of finite values in range.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/hourly/hourly_check.h"
#include "core/hourly/irradiance_limits.h"
#include "core/model/errors.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto path = pvo::fuzz::writeScratchFile("fuzz.epw", data, size);
  pvo::hourly::EpwYear year;
  try {
    year = pvo::hourly::readEpwYear(path.string());
  } catch (const pvo::FileError&) {
    return 0;
  }
  PVO_FUZZ_CHECK(year.hours.size() == 8760);
  for (const pvo::hourly::EpwHour& h : year.hours) {
    PVO_FUZZ_CHECK(h.month >= 1 && h.month <= 12);
    PVO_FUZZ_CHECK(h.day >= 1 && h.day <= 31);
    PVO_FUZZ_CHECK(h.hour >= 1 && h.hour <= 24);
    PVO_FUZZ_CHECK(std::isfinite(h.ghiWh) && h.ghiWh >= 0);
    PVO_FUZZ_CHECK(std::isfinite(h.dniWh) && h.dniWh >= 0);
    PVO_FUZZ_CHECK(std::isfinite(h.dhiWh) && h.dhiWh >= 0);
    PVO_FUZZ_CHECK(std::isfinite(h.dryBulbC));
    PVO_FUZZ_CHECK(h.albedo >= 0 && h.albedo <= 1);
  }
  const pvo::hourly::ImpossibleIrradiance counts = pvo::hourly::findImpossibleIrradiance(year);
  PVO_FUZZ_CHECK(counts.hours >= 0 && counts.hours <= 8760);
  PVO_FUZZ_CHECK((counts.hours == 0) ==
                 pvo::hourly::describeImpossibleIrradiance(counts, 8760).empty());
  return 0;
}
