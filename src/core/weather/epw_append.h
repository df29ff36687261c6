#pragma once
// Appending the locations of hourly weather files (EPW, PVGIS, NSRDB, TMY3, TMY2:
// weather_year.h) to a weather file: one location per file, all read before anything is
// written.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/datarec.h"

namespace pvo::weather {

/// One location appended to a weather file.
struct AppendedLocation {
  int recordNo = 0;                // its number in the weather file
  model::DataRec record;           // as written (English units)
  std::string source;              // the hourly weather file it came from
  std::vector<std::string> notes;  // how a file other than an EPW was read
};

/// A location of the weather file that holds the station of a file being imported: a name
/// the import would give (with or without the station) at the same latitude, to a hundredth of
/// a degree.
struct HeldStation {
  std::string source;      // the hourly weather file
  int recordNo = 0;        // the location's number in the weather file
  std::string recordName;  // its name (Windows-1252)
};

/// "The station of Golden.epw is already location 3 "Golden CO" of WEST.WEA. Add it again?"
std::string addAgainQuestion(const HeldStation& held, std::string_view weatherFile);

/// Decides whether a file whose station the weather file already holds is added again.
using AddAgainFn = std::function<bool(const HeldStation&)>;

/// Reads every hourly weather file (any format, plain or gzip; importWeatherFile) and appends one location per file to the
/// weather file `outPath`, which is created when it does not exist. Nothing is written unless
/// every input reads: the FileError of the first that does not names the file, the line and the
/// cause. A short name shared with another location of the file (two stations of one city)
/// gives way to the name with the station, so that each location can be told apart. The file is
/// replaced only once its new version is complete. Refuses (pvo::InputError) to go beyond the
/// 32767 locations a weather file holds. A file whose station the weather file already holds
/// (HeldStation) is added only when `addAgain` says so (always without `addAgain`); when no
/// file is left, nothing is written and the result is empty.
std::vector<AppendedLocation> appendEpwFiles(const std::string& outPath,
                                             const std::vector<std::string>& inputs,
                                             const AddAgainFn& addAgain = {});

}  // namespace pvo::weather
