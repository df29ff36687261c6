// The weather-data grid's paste: clipboard text read as tab-separated values for a paste at a
// cell. The first two bytes choose the cell (as any click in the grid may), the rest is the
// text. Every value read must land in the grid and be a number the six-byte real holds; a text
// that is refused names a cell in the grid.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/weather/weather_edit.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // Rows and columns as a click can give them, and a few beyond on each side.
  const int row0 = static_cast<int>(data[0] % 16) - 1;
  const int column0 = static_cast<int>(data[1] % 8) - 1;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const pvo::weather::WeatherPaste paste = pvo::weather::parseWeatherPaste(text, row0, column0);
  for (const auto& v : paste.values) {
    PVO_FUZZ_CHECK(v.row >= 1 && v.row <= 12);
    PVO_FUZZ_CHECK(v.column >= 1 && v.column <= 4);
    PVO_FUZZ_CHECK(std::isfinite(v.value) && std::fabs(v.value) < 1.8e38);
  }
  PVO_FUZZ_CHECK(paste.badRow.has_value() == paste.badColumn.has_value());
  if (paste.badRow) {
    PVO_FUZZ_CHECK(*paste.badRow >= 1 && *paste.badRow <= 12);
    PVO_FUZZ_CHECK(*paste.badColumn >= 1 && *paste.badColumn <= 4);
    PVO_FUZZ_CHECK(!paste.message().empty());
  } else {
    PVO_FUZZ_CHECK(paste.message().empty());
  }
  return 0;
}
