// Measured load series (CSV) as `pvorvano-cli load import` reads them. The first byte picks the
// options (unit, what a stamp marks, a zone or none); the rest is the file. The reader must
// either refuse with the program's own one-line error naming the file, or give a table of
// finite, non-negative mean powers, a finite spread and a coverage that adds up.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/load/measured_load.h"
#include "core/model/errors.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  pvo::load::ImportOptions options;
  const std::uint8_t pick = data[0];
  options.units = pick % 3 == 0   ? pvo::load::ValueUnit::FromFile
                  : pick % 3 == 1 ? pvo::load::ValueUnit::KW
                                  : pvo::load::ValueUnit::KWh;
  options.stamps = (pick & 4) ? pvo::load::StampMark::End : pvo::load::StampMark::Start;
  // A zone with daylight saving forward, or one whose winter time the database marks as daylight
  // saving.
  if (pick & 8) options.zone = (pick & 16) ? "Europe/Dublin" : "America/Denver";
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  pvo::load::MeasuredLoad got;
  try {
    got = pvo::load::importLoadSeries(text, "FUZZ.csv", options);
  } catch (const pvo::FileError& e) {
    const std::string message = e.what();
    PVO_FUZZ_CHECK(message.rfind("FUZZ.csv: ", 0) == 0);
    PVO_FUZZ_CHECK(message.find('\n') == std::string::npos);
    return 0;
  }
  const auto& c = got.coverage;
  PVO_FUZZ_CHECK(c.intervalMinutes == 5 || c.intervalMinutes == 15 || c.intervalMinutes == 30 ||
                 c.intervalMinutes == 60);
  PVO_FUZZ_CHECK(std::isfinite(got.sigmaPercent) && got.sigmaPercent >= 0);
  PVO_FUZZ_CHECK(c.gapCount >= 0 && c.missingIntervals >= c.gapCount);
  PVO_FUZZ_CHECK(c.conflictingDuplicates <= c.duplicateCount);
  for (int m = 1; m <= 12; ++m) {
    PVO_FUZZ_CHECK(c.daysUsed[m] >= pvo::load::kMinDaysPerMonth);
    for (int h = 1; h <= 24; ++h) {
      PVO_FUZZ_CHECK(std::isfinite(got.table[m][h]) && got.table[m][h] >= 0);
    }
  }
  return 0;
}
