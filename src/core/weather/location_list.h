#pragma once
// Choosing the current location: the weather files of the program directory and the locations
// of one file, listed by city or by state, and what OK and Cancel of the location dialogs do to
// the current-location state (WDFile, CurrentCityNo, LocationName, CurrentDataRec).

#include <string>
#include <string_view>
#include <vector>

#include "core/model/state.h"

namespace pvo::weather {

/// Longest location name.
inline constexpr std::size_t kLocationNameCapacity = 32;
/// Longest "All in " + file name.
inline constexpr std::size_t kAllLocationsNameCapacity = 22;

/// The weather files of `directory`: ordinary, not hidden files whose names end in ".WEA"
/// (letter case ignored, as the wildcard "*.WEA" matches), sorted by name without regard to
/// case. Names longer than 15 characters are left out: the program could neither open nor save
/// them once cut to 15. A directory that cannot be read gives an empty list.
std::vector<std::string> listWeatherFiles(const std::string& directory);

/// The weather files the program offers: those of the user folder and of the data folder
/// (a name in both counts once: the user's file is the one read), sorted as listWeatherFiles.
std::vector<std::string> listProgramWeatherFiles(const model::ProgramState& state);

/// The weather files the program offers and the one a file dialog starts on: WDFile when
/// it is among them, else the first file, which becomes WDFile (none: WDFile empty, -1).
struct WeatherFileChoice {
  std::vector<std::string> files;
  int selected = -1;
};
WeatherFileChoice ChooseCurrentWeatherFile(model::ProgramState& state);

/// A click on entry `index` of the weather-file list `files`: the entry becomes `selected`, and
/// when it is another entry than the one clicked last (`lastClicked`, which the click updates)
/// or no longer the file on show, WDFile becomes that file. Returns whether the location list
/// must be refilled. An index outside the list changes nothing.
bool ClickWeatherFile(model::ProgramState& state, const std::vector<std::string>& files, int index,
                      int& selected, int& lastClicked);

/// The location name shown when all locations of `wdFile` are selected: "All in " + the file
/// name, cut to 22 characters.
std::string allLocationsName(std::string_view wdFile);

/// How the location list is ordered.
enum class LocationSort { City, State };

/// The list text of a location name: blanks removed at both ends; sorted by state, the last
/// word moves to the front ("PORTVILLE XY" becomes "XY PORTVILLE ", the moved-away part keeping
/// the blank that ended it). A name without an inner blank is unchanged.
std::string locationListText(std::string_view cityName, LocationSort sort);

/// One entry of the location list.
struct LocationEntry {
  std::string text;  // as listed (see locationListText)
  int recordNo = 0;  // 1-based position of the location in its weather file
};

/// The list for the location names of a file in file order: one entry per name, sorted by text
/// without regard to case; equal texts keep file order.
std::vector<LocationEntry> buildLocationList(const std::vector<std::string>& cityNames,
                                             LocationSort sort);

/// Index of the first entry whose text equals `locationName` exactly, or -1.
int findLocationEntry(const std::vector<LocationEntry>& entries, std::string_view locationName);

/// The location names of the weather file `path` in file order. Throws pvo::FileError naming
/// the file and the cause when it cannot be read.
std::vector<std::string> readLocationNames(const std::string& path);

/// The state behind the location dialog (choose a weather file and a location in it) and the
/// weather-file dialog (choose a file only). The dialog widgets show `files()` and `entries()`
/// and report the user's clicks; this class changes the program state as the dialog's rules say.
class LocationChooser {
 public:
  explicit LocationChooser(model::ProgramState& state) : state_(state) {}

  /// Fills the file list, as on activation of both dialogs: remembers CurrentCityNo and WDFile
  /// for Cancel, lists the weather files (listProgramWeatherFiles), and selects the one named
  /// WDFile (exact, case-sensitive); when none is, WDFile becomes the first file ("" when there is
  /// none) and that file is selected.
  void fillFileList();

  /// Fills the location list from WDFile in the current sort order and selects the entry equal
  /// to LocationName (nothing when none is). When the file cannot be read the list stays empty
  /// and pvo::FileError is thrown for the caller to report.
  void fillLocationList();

  /// Activation of the location dialog: fillFileList, then fillLocationList.
  void activate();

  /// A click on file entry `index`: when it differs from the last clicked index, WDFile becomes
  /// that file and the location list is refilled (may throw as fillLocationList). The index is
  /// remembered across openings.
  void clickFile(int index);

  /// The weather-file dialog's selection moved to file entry `index` (nothing is read).
  void selectFile(int index);

  /// "City" or "State" clicked: the location list is refilled in that order.
  void setSort(LocationSort sort);

  /// The user selected location entry `index` (-1: none).
  void selectLocation(int index);

  /// OK of the location dialog. With no location selected nothing changes and false is returned.
  /// Otherwise the chosen record of WDFile is loaded as the current location (LoadLocation);
  /// only when that succeeds do CurrentCityNo and LocationName (the entry's text as listed, at
  /// most 32 characters) take the new choice - a failed load throws pvo::FileError and leaves
  /// the current location, its number and its name as they were.
  bool acceptLocation();

  /// OK of the weather-file dialog: WDFile becomes the selected file. With no file selected (an
  /// empty list) nothing changes and false is returned.
  bool acceptFile();

  /// Cancel of both dialogs: CurrentCityNo and WDFile return to their values at activation;
  /// CurrentDataRec and LocationName are untouched.
  void cancel();

  const std::vector<std::string>& files() const { return files_; }
  int selectedFile() const { return selectedFile_; }
  const std::vector<LocationEntry>& entries() const { return entries_; }
  int selectedLocation() const { return selectedLocation_; }
  LocationSort sort() const { return sort_; }
  int holdCityNo() const { return holdCityNo_; }
  const std::string& holdWDFile() const { return holdWDFile_; }

 private:
  model::ProgramState& state_;
  std::vector<std::string> files_;
  int selectedFile_ = -1;
  std::vector<LocationEntry> entries_;
  int selectedLocation_ = -1;
  LocationSort sort_ = LocationSort::City;
  int holdCityNo_ = 0;
  std::string holdWDFile_;
  int lastIndex1_ = -1;  // last clicked file entry; -1 until a file is clicked
};

}  // namespace pvo::weather
