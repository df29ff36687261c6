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
//   6870 + 80 n   rest      plot block: i32 number of plots, then the plot records
//                           (plot/plot_codec.h)
//
// The fixed part (offsets 0..6636, up to and including the count n) is declared once as a
// field table (paramFileLayout below), and the sections after it each as a small table of
// their own; the writer and the reader walk the same tables.
//
// Strings in the state (WDFile, LocationName) hold the bytes as stored, Windows-1252; convert
// with windows1252ToUtf8 to show them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/model/bytes.h"
#include "core/model/field_table.h"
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

/// The fixed part of the file as it is stored, before the reader checks it and after the
/// writer has prepared it from the state.
struct ParamFileFixedPart {
  std::array<std::uint8_t, 16> ParamVersion{};  // "5.80" and zero bytes
  std::uint8_t Units = 0;                       // 0 SI, 1 English
  model::TLoad Load{};                          // [W]
  std::int16_t ActiveWindow = 1;                // input window active when saved, 1 or 2
  model::WindowRecord Window1, Window2;
  std::int16_t CurrentCityNo = 0;
  std::string WDFile;  // as stored, Windows-1252
  model::DataRec CurrentDataRec;
  model::MonthArray CarriedArray1{}, CarriedArray2{};
  model::Real48 AnnualTempMean, AnnualTempStdDev;
  model::ParamBlock Params;
};

/// Stored values of the fixed part that follow from the rest of the state.
struct ParamFileLinks {
  std::int16_t MonthlyCount = 0;  // number of monthly arrays after the fixed part
};

using ParamFileField = model::field::Field<ParamFileFixedPart, ParamFileLinks>;
/// Size of the fixed part: everything up to and including the monthly-array count.
inline constexpr std::size_t kFixedTableSize = kMonthlyBlockOffset + 2;
/// The fixed part's layout, in file order.
std::span<const ParamFileField> paramFileLayout();

/// What a read could not take from the file without refusing it.
struct ReadReport {
  /// Empty when the plot block was read whole. Otherwise the block was cut short or damaged:
  /// the plots were left out (the state then holds none) and this says why, naming the file
  /// and the byte offset, for the user to be told.
  std::string plotsLeftOut;
};

/// The bytes of a parameter file for the state as it is. Window placement comes from
/// state.ActiveInputWindow (1 or 2; any other value is written as 1) and
/// state.WindowPlacement[1..2] (visible and coordinates; written as zeros when WType[W] < 1):
/// the window layer fills them before saving. The plot block holds state.PlotList. Throws
/// plot::PlotFormatError for a plot the file cannot hold (plot_codec.h).
std::vector<std::uint8_t> encodeParamFile(const model::ProgramState& state);

/// Saves the state to `path` (replacing the file only once every byte is written, see
/// writeFileAtomically) and then clears state.Modified. On failure throws pvo::FileError naming
/// the file and the cause; the previous file and state.Modified are left as they were.
void WriteParamFile(model::ProgramState& state, const std::string& path);

/// Reads the parameter file `path` into the state: Units, Load, WType[1..2],
/// ActiveInputWindow and WindowPlacement[1..2], the location (CurrentCityNo, WDFile without
/// its leading control characters, CurrentDataRec, the carried arrays, AnnualTempMean,
/// AnnualTempStdDev, and LocationName from the record's name, or "All in " + WDFile cut to 22
/// characters when CurrentCityNo < 0), Params, MonthData (only the slots in the file are
/// present; of two slots with the same positive owner code the lower-numbered one is released,
/// owner -1), Schedules and PlotList; clears ResultsValid. ArrayType and Modified are kept.
///
/// The whole file is read and checked before anything changes: a file that cannot be read, is
/// shorter than its layout, has a version text that is not a number, a units byte other than
/// 0 or 1, WType[1] outside 1..3, WType[2] outside 0..1, or a monthly slot number outside
/// 1..18 is refused with pvo::FileError naming the file and the problem, and the state is left
/// untouched.
///
/// The plot block after the schedules never makes a file unreadable: when it is cut short or
/// damaged the rest of the file is read as usual, PlotList is left empty and the returned
/// report says why.
ReadReport ReadParamFile(model::ProgramState& state, const std::string& path);

/// ReadParamFile on bytes already in memory; `path` names them in error messages.
ReadReport decodeParamFile(model::ProgramState& state, std::span<const std::uint8_t> bytes,
                           const std::string& path);

}  // namespace pvo::params
