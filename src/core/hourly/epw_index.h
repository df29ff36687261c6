#pragma once
// Which hourly weather year (EPW) each shipped location came from.
//
// The weather-file record holds monthly means only, and its layout is fixed; the EPW a record
// was made from is kept beside the program instead, in epw/index.tsv: one line per record,
// the weather file name, the record name and the EPW file name, separated by tabs, written by
// tools/build_weather.py in the same run that makes the weather files. Lines starting with '#'
// are comments. Names are Windows-1252, as in the weather files, and compare byte for byte.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/state.h"

namespace pvo::hourly {

/// The folder of the EPW files and of the index, below the program's folder.
inline constexpr const char* kEpwFolderName = "epw";
/// The index file's name inside that folder.
inline constexpr const char* kEpwIndexFileName = "index.tsv";

struct EpwIndexEntry {
  std::string weatherFile;  // e.g. "USA.WEA"
  std::string recordName;   // the record's name, e.g. "Denver CO"
  std::string epwFile;      // a file name in the epw folder (no directory)
  friend bool operator==(const EpwIndexEntry&, const EpwIndexEntry&) = default;
};

/// Parses the index text. Throws pvo::FileError naming `path` and the line for a line without
/// three fields or with an EPW file name holding a directory.
std::vector<EpwIndexEntry> parseEpwIndex(std::string_view text, const std::string& path);

/// Reads `<programDir>/epw/index.tsv`; an absent index gives an empty list (no EPW known).
/// Throws pvo::FileError when the file is there but cannot be read or parsed.
std::vector<EpwIndexEntry> readEpwIndex(const std::string& programDir);

/// The entry of the location `locationName` in weather file `wdFile` (the file name compared
/// without regard to case, the record name exactly, trailing blanks ignored), or none.
std::optional<EpwIndexEntry> findEpwEntry(const std::vector<EpwIndexEntry>& index,
                                          std::string_view wdFile, std::string_view locationName);

/// The full path of the current location's EPW (state.WDFile, state.LocationName) in
/// `<programDir>/epw/`, when the index names one and the file is there; otherwise "".
/// Nothing is found while all locations of a file are selected (CurrentCityNo < 0). An index
/// that cannot be read counts as no index: the EPW is only a default for a file choice.
std::string findLocationEpw(const std::string& programDir, const model::ProgramState& state);

}  // namespace pvo::hourly
