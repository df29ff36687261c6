/*
 * Lists the weather files the program offers, turns the location names of one file into a sorted
 * list, and carries out what the location and weather-file dialogs do to the program state.
 * listWeatherFiles scans one folder, listProgramWeatherFiles merges the folders (the first folder
 * holding a name supplies it), and ChooseCurrentWeatherFile picks the file to start on.
 * LocationChooser keeps both lists and their selections; fillFileList must run before cancel or
 * acceptLocation, because it records the CurrentCityNo and WDFile they restore or compare against.
 * The location list is read again from the file whenever the file or the sort order changes.
 */
#include "core/weather/location_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/model/app_paths.h"
#include "core/model/errors.h"
#include "core/weather/weather_file.h"

namespace pvo::weather {

namespace {

// Only a..z are raised, so bytes above 127 pass unchanged and the comparison does not depend on
// the locale.
char upperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

/// Case-insensitive ordering of the letters a..z; other bytes by value.
bool lessIgnoringCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The casts to unsigned char put bytes above 127 after all ASCII characters instead of before
    // them.
    return static_cast<unsigned char>(upperAscii(x)) < static_cast<unsigned char>(upperAscii(y));
  });
}

bool hasWeatherExtension(std::string_view name) {
  constexpr std::string_view kExtension = ".WEA";
  // The name needs at least one character in front of ".WEA"; the bare extension alone is
  // rejected.
  if (name.size() <= kExtension.size()) return false;
  const std::string_view tail = name.substr(name.size() - kExtension.size());
  // kExtension is already upper case, so only the name's characters are raised: "city.wea" and
  // "City.Wea" both match.
  return std::equal(tail.begin(), tail.end(), kExtension.begin(),
                    [](char x, char y) { return upperAscii(x) == y; });
}

void sortWeatherFileNames(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    if (lessIgnoringCase(a, b)) return true;
    // Names equal without regard to case, such as "a.WEA" and "A.WEA" on a case-sensitive file
    // system, fall back to byte order ("A.WEA" first), so the order is total and repeatable.
    if (lessIgnoringCase(b, a)) return false;
    return a < b;
  });
}

}  // namespace

std::vector<std::string> listWeatherFiles(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code overload reports a missing or unreadable folder without throwing; an empty path
  // means the current folder.
  std::filesystem::directory_iterator it(directory.empty() ? "." : directory, ec);
  if (ec) return names;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    std::error_code typeError;
    // With typeError, an entry whose type cannot be read counts as not regular and is skipped
    // instead of throwing.
    if (name.empty() || name.front() == '.' || !entry.is_regular_file(typeError)) continue;
    // Overlong names are dropped rather than shortened.
    if (!hasWeatherExtension(name) || name.size() > kWeatherFileNameLength) continue;
    names.push_back(name);
  }
  // A directory_iterator yields entries in no fixed order.
  sortWeatherFileNames(names);
  return names;
}

std::vector<std::string> listProgramWeatherFiles(const model::ProgramState& state) {
  std::vector<std::string> names;
  for (const std::string& folder : model::programFolders(state)) {
    for (std::string& name : listWeatherFiles(folder)) {
      // A file of the user folder hides the shipped file of the same name.
      if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(std::move(name));
    }
  }
  // Two sorted folder lists joined one after the other are not sorted as a whole.
  sortWeatherFileNames(names);
  return names;
}

std::string allLocationsName(std::string_view wdFile) {
  // For example, "SOUTHWESTERN.WEA" gives 23 characters, cut to "All in SOUTHWESTERN.WE".
  return std::string("All in ").append(wdFile).substr(0, kAllLocationsNameCapacity);
}

std::string locationListText(std::string_view cityName, LocationSort sort) {
  const std::size_t first = cityName.find_first_not_of(' ');
  // An empty or all-blank name gives empty text.
  if (first == std::string_view::npos) return {};
  const std::size_t last = cityName.find_last_not_of(' ');
  const std::string_view name = cityName.substr(first, last - first + 1);
  if (sort == LocationSort::City) return std::string(name);
  // The last blank, searching down to the second character: a blank in front of the first
  // character cannot be there after trimming.
  const std::size_t blank = name.size() >= 2 ? name.rfind(' ') : std::string_view::npos;
  if (blank == std::string_view::npos || blank == 0) return std::string(name);
  // "  TUCSON AZ " trims to "TUCSON AZ", the blank sits at 6, and the result is "AZ" + " " +
  // "TUCSON " = "AZ TUCSON ".
  return std::string(name.substr(blank + 1)) + " " + std::string(name.substr(0, blank + 1));
}

std::vector<LocationEntry> buildLocationList(const std::vector<std::string>& cityNames,
                                             LocationSort sort) {
  std::vector<LocationEntry> entries;
  entries.reserve(cityNames.size());
  for (std::size_t i = 0; i < cityNames.size(); ++i) {
    // The 1-based record number is taken before sorting, so each entry still points to its record
    // in the file.
    entries.push_back({locationListText(cityNames[i], sort), static_cast<int>(i) + 1});
  }
  // The stable sort keeps file order among texts that are equal without regard to case.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const LocationEntry& a, const LocationEntry& b) {
                     return lessIgnoringCase(a.text, b.text);
                   });
  return entries;
}

int findLocationEntry(const std::vector<LocationEntry>& entries, std::string_view locationName) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The match is exact. LocationName holds the text as it was listed when accepted, so after a
    // change of sort order the same location no longer matches.
    if (entries[i].text == locationName) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> readLocationNames(const std::string& path) {
  std::vector<std::string> names;
  for (const model::DataRec& rec : readAllRecords(path)) names.push_back(rec.name());
  return names;
}

WeatherFileChoice ChooseCurrentWeatherFile(model::ProgramState& state) {
  WeatherFileChoice choice;
  choice.files = listProgramWeatherFiles(state);
  const auto current = std::find(choice.files.begin(), choice.files.end(), state.WDFile);
  if (current != choice.files.end()) {
    choice.selected = static_cast<int>(current - choice.files.begin());
  } else if (!choice.files.empty()) {
    state.WDFile = weatherFileName(choice.files.front());
    choice.selected = 0;
  } else {
    state.WDFile.clear();
  }
  return choice;
}

void LocationChooser::fillFileList() {
  // These held values are what cancel restores and what acceptLocation compares against to detect
  // a change.
  holdCityNo_ = state_.CurrentCityNo;
  holdWDFile_ = state_.WDFile;
  WeatherFileChoice choice = ChooseCurrentWeatherFile(state_);
  files_ = std::move(choice.files);
  selectedFile_ = choice.selected;
}

void LocationChooser::fillLocationList() {
  entries_.clear();
  // The list is cleared before the read, so a read that throws leaves it empty with nothing
  // selected.
  selectedLocation_ = -1;
  if (state_.WDFile.empty()) return;
  entries_ =
      buildLocationList(readLocationNames(model::programFilePath(state_, state_.WDFile)), sort_);
  selectedLocation_ = findLocationEntry(entries_, state_.LocationName);
}

void LocationChooser::activate() {
  fillFileList();
  fillLocationList();
}

bool ClickWeatherFile(model::ProgramState& state, const std::vector<std::string>& files, int index,
                      int& selected, int& lastClicked) {
  // An out-of-range index leaves both selected and lastClicked untouched.
  if (index < 0 || index >= static_cast<int>(files.size())) return false;
  selected = index;
  const std::string name = weatherFileName(files[static_cast<std::size_t>(index)]);
  // The list is refilled when another entry is clicked, and also when the clicked entry is the
  // one clicked at an earlier opening but no longer the file on show.
  const bool refill = index != lastClicked || name != state.WDFile;
  lastClicked = index;
  if (refill) state.WDFile = name;
  return refill;
}

void LocationChooser::clickFile(int index) {
  if (ClickWeatherFile(state_, files_, index, selectedFile_, lastIndex1_)) fillLocationList();
}

void LocationChooser::selectFile(int index) {
  selectedFile_ = (index >= 0 && index < static_cast<int>(files_.size())) ? index : -1;
}

void LocationChooser::setSort(LocationSort sort) {
  sort_ = sort;
  fillLocationList();
}

void LocationChooser::selectLocation(int index) {
  selectedLocation_ = (index >= 0 && index < static_cast<int>(entries_.size())) ? index : -1;
}

bool LocationChooser::acceptLocation() {
  if (selectedLocation_ < 0) return false;
  const LocationEntry& entry = entries_[static_cast<std::size_t>(selectedLocation_)];
  // The load comes first: if it throws, CurrentCityNo and LocationName below keep their old
  // values.
  LoadLocation(state_, state_.WDFile, entry.recordNo);
  state_.CurrentCityNo = static_cast<std::int16_t>(entry.recordNo);
  state_.LocationName = entry.text.substr(0, kLocationNameCapacity);
  // Another location is a change of the design like any parameter: it is saved with the
  // file, and results of the old site no longer hold.
  if (entry.recordNo != holdCityNo_ || state_.WDFile != holdWDFile_) {
    state_.Modified = true;
    state_.ResultsValid = false;
  }
  return true;
}

bool LocationChooser::acceptFile() {
  if (selectedFile_ < 0) return false;
  // No location list is read here; only the file name changes.
  state_.WDFile = weatherFileName(files_[static_cast<std::size_t>(selectedFile_)]);
  return true;
}

void LocationChooser::cancel() {
  // LocationName is not restored here.
  state_.CurrentCityNo = static_cast<std::int16_t>(holdCityNo_);
  state_.WDFile = holdWDFile_;
}

}  // namespace pvo::weather
