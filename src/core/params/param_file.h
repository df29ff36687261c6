#pragma once
// The parameter file (.PVO): everything the user set up, in one binary file of fixed layout
// followed by the monthly arrays, the schedules and the plots. Little-endian throughout.
//
//   offset        size      content
//   0             16        version text "5.80" followed by zero bytes
//   16            1         units: 0 SI, 1 English
//   17            2600      Load: 13 x 25 doubles, month-major ((25 m + h) x 8)
//   2617          28        window block: i16 active input window (1 or 2), then for windows
//                           1 and 2 a 13-byte record: i16 WType, u8 visible, i16 left, top,
//                           right, bottom, i16 0
//   2645          641       location block: i16 CurrentCityNo, str15 WDFile, 455-byte weather
//                           record, two carried MonthArrays, r48 AnnualTempMean, r48
//                           AnnualTempStdDev
//   3286          3348      Params, byte for byte
//   6634          2 + 80 n  monthly block: i16 n, then n x (i16 slot number, MonthArray)
//   6636 + 80 n   234       Schedules of test types 16, 17, 18 (MonthArray each)
//   6870 + 80 n   rest      plot block: i32 number of plots, then the plot records (written,
//                           never read back)
//
// Strings in the state (WDFile, LocationName) hold the bytes as stored, Windows-1252; convert
// with windows1252ToUtf8 to show them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/model/bytes.h"
#include "core/model/state.h"

namespace pvo::params {

inline constexpr char kParamVersion[] = "5.80";
inline constexpr std::size_t kVersionOffset = 0;
inline constexpr std::size_t kUnitsOffset = 16;
inline constexpr std::size_t kLoadOffset = 17;
inline constexpr std::size_t kWindowBlockOffset = 2617;
inline constexpr std::size_t kLocationBlockOffset = 2645;
inline constexpr std::size_t kParamsOffset = 3286;
inline constexpr std::size_t kMonthlyBlockOffset = 6634;
/// Length of a file with no monthly arrays up to the plot block.
inline constexpr std::size_t kFixedPartSize = 6870;
inline constexpr std::size_t kMonthlyEntrySize = 80;
inline constexpr std::size_t kSchedulesSize = 234;

/// Writes the plot block (the i32 count and the plot records). The plot window supplies it;
/// without one the block is an i32 0 (no plots).
using PlotBlockWriter = std::function<void(model::ByteWriter&)>;

/// The bytes of a parameter file for the state as it is. Window placement comes from
/// state.ActiveInputWindow (1 or 2; any other value is written as 1) and
/// state.WindowPlacement[1..2] (visible and coordinates; written as zeros when WType[W] < 1):
/// the window layer fills them before saving. Throws whatever the plot writer throws.
std::vector<std::uint8_t> encodeParamFile(const model::ProgramState& state,
                                          const PlotBlockWriter& plots = {});

/// Saves the state to `path` (replacing the file only once every byte is written, see
/// writeFileAtomically) and then clears state.Modified. On failure throws pvo::FileError naming
/// the file and the cause; the previous file and state.Modified are left as they were.
void WriteParamFile(model::ProgramState& state, const std::string& path,
                    const PlotBlockWriter& plots = {});

/// Reads the parameter file `path` into the state: Units, Load, WType[1..2],
/// ActiveInputWindow and WindowPlacement[1..2], the location (CurrentCityNo, WDFile without
/// its leading control characters, CurrentDataRec, the carried arrays, AnnualTempMean,
/// AnnualTempStdDev, and LocationName from the record's name, or "All in " + WDFile cut to 22
/// characters when CurrentCityNo < 0), Params, MonthData (only the slots in the file are
/// present; of two slots with the same positive owner code the lower-numbered one is released,
/// owner -1) and Schedules; clears ResultsValid. ArrayType and Modified are kept.
///
/// The whole file is read and checked before anything changes: a file that cannot be read, is
/// shorter than its layout, has a version text that is not a number, a units byte other than
/// 0 or 1, WType[1] outside 1..3, WType[2] outside 0..1, or a monthly slot number outside
/// 1..18 is refused with pvo::FileError naming the file and the problem, and the state is left
/// untouched.
void ReadParamFile(model::ProgramState& state, const std::string& path);

/// ReadParamFile on bytes already in memory; `path` names them in error messages.
void decodeParamFile(model::ProgramState& state, std::span<const std::uint8_t> bytes,
                     const std::string& path);

}  // namespace pvo::params
