// Load files (.ELD / .TXT) as the Open Load File command reads them. Whatever the text, the
// reader must stop at its end; every value it takes must be a finite number; and the table it
// leaves must write and read back to the same text.

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/input/load_file.h"
#include "core/model/errors.h"
#include "core/model/state.h"
#include "fuzz_support.h"

namespace {

/// A table of known values, so that a row the reader leaves alone can be recognised.
pvo::model::TLoad markedTable() {
  pvo::model::TLoad load{};
  for (std::size_t m = 0; m < load.size(); ++m)
    for (std::size_t h = 0; h < load[m].size(); ++h)
      load[m][h] = static_cast<double>(m * 100 + h) + 0.25;
  return load;
}

bool isNormalOrZero(double v) {
  return v == 0.0 || std::fabs(v) >= DBL_MIN;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto path = pvo::fuzz::writeScratchFile("FUZZ.ELD", data, size);
  const pvo::model::TLoad before = markedTable();
  pvo::model::TLoad load = before;
  pvo::input::LoadReadResult result;
  try {
    result = pvo::input::readLoadFile(path, load);
  } catch (const pvo::FileError&) {
    PVO_FUZZ_CHECK(load == before);
    return 0;
  }
  PVO_FUZZ_CHECK(result.rowsRead >= 0 && result.rowsRead <= 13);
  PVO_FUZZ_CHECK(result.badNumbers >= 0 && result.badNumbers <= 13);
  bool normal = true;
  for (std::size_t m = 0; m < load.size(); ++m) {
    PVO_FUZZ_CHECK(load[m][0] == before[m][0]);  // the month's energy is never read
    for (std::size_t h = 1; h < load[m].size(); ++h) {
      PVO_FUZZ_CHECK(std::isfinite(load[m][h]));
      normal = normal && isNormalOrZero(load[m][h]);
    }
  }

  // Written and read back, the table gives the same text again: 15 significant digits carry
  // any double that is not subnormal there and back.
  const std::string text = pvo::input::loadFileText(load);
  pvo::model::TLoad again = before;
  const auto reread = pvo::input::readLoadText(text, again);
  PVO_FUZZ_CHECK(reread.rowsRead == 13 && reread.badNumbers == 0);
  if (normal) PVO_FUZZ_CHECK(pvo::input::loadFileText(again) == text);
  return 0;
}
