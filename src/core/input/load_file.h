#pragma once
// Load files (.ELD): the hourly load profiles as text. Thirteen lines, line k = 0..12 holding
// Load[k][1..24]: a label ("All", then "Jan".."Dec"), a tab, and 24 values separated by single
// tabs, each in a 23-character scientific field; lines end with CR LF. Element [k][0] (the
// month's energy, filled by the calculation) is not written.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/model/state.h"

namespace pvo::input {

/// Width of one written value.
inline constexpr std::size_t kLoadValueWidth = 23;

/// One value in the form the file holds: a blank (value >= 0) or "-", one digit, a point,
/// 14 digits, "E", the exponent's sign and four exponent digits; 100 is
/// " 1.00000000000000E+0002".
std::string formatLoadValue(double value);

/// The whole file text for `load`.
std::string loadFileText(const model::TLoad& load);

/// Writes `load` to `path`; the old file is replaced only once the new one is completely
/// written, so a failed save leaves it intact. Throws pvo::FileError naming the file and cause.
void writeLoadFile(const std::filesystem::path& path, const model::TLoad& load);

/// What reading a load text found.
struct LoadReadResult {
  int rowsRead = 0;    // rows whose 24 values were all read (0..13)
  int badNumbers = 0;  // numbers that could not be read (each costs a beep)
};

/// Reads a load text into `load` by position: row k of the text goes to Load[k] whatever its
/// label says. Per row: everything up to and including the first tab, blank or comma is the
/// label; then 24 numbers, each preceded by any blanks, tabs or line ends; then the rest of the
/// line is skipped. A number that cannot be read ends its row: the row's remaining values keep
/// their old contents, it is counted in `badNumbers`, and reading goes on with the next row.
/// Reading stops quietly at the end of the text; rows not reached keep their old values.
LoadReadResult readLoadText(std::string_view text, model::TLoad& load);

/// Reads the load file `path` into `load`. The file is read whole into a copy first, so when it
/// cannot be opened or read `load` is unchanged and pvo::FileError names the file and the cause.
LoadReadResult readLoadFile(const std::filesystem::path& path, model::TLoad& load);

}  // namespace pvo::input
