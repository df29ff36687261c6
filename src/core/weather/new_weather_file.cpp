/*
 * Copies chosen location records from existing weather files into a new one, and keeps the state
 * of the dialog that picks them. activate() saves CurrentCityNo and WDFile and lists the files.
 * clickFile() switches WDFile and refills the location names, and add() and remove() edit the
 * entry list. targetRefusal() vets the save name before write() hands the entries to
 * assembleWeatherFile(), and close() puts the saved fields back. The builder holds ProgramState by
 * reference, so browsing changes the live WDFile until close().
 */
#include "core/weather/new_weather_file.h"

#include <algorithm>
#include <utility>

#include "core/model/app_paths.h"
#include "core/model/atomic_file.h"
#include "core/model/errors.h"
#include "core/weather/location_list.h"
#include "core/weather/weather_file.h"

namespace pvo::weather {

void assembleWeatherFile(const std::filesystem::path& target,
                         const std::vector<RecordSource>& sources) {
  // The count is checked before any source is read, so an oversized list fails without touching a
  // source or the target.
  if (sources.size() > static_cast<std::size_t>(kMaxRecords))
    throw FileError(target.string(), "Cannot create " + target.string() + ": " +
                                         std::to_string(sources.size()) +
                                         " locations are more than a weather file holds (" +
                                         std::to_string(kMaxRecords) + ")");
  // Every record is gathered in memory first. A read that throws therefore leaves the target
  // untouched, and a target that is also a source is read before it is replaced.
  std::vector<std::uint8_t> bytes;
  bytes.reserve(sources.size() * model::DataRec::kSize);
  for (const RecordSource& source : sources) {
    const auto record = readRecordBytes(source.path, source.recordNo);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  model::writeFileAtomically(target, bytes);
}

void NewWeatherFileBuilder::activate() {
  // Saved before the file choice, which takes state_ and so may change WDFile. close() restores
  // what was there before the dialog opened.
  holdCityNo_ = state_.CurrentCityNo;
  holdWDFile_ = state_.WDFile;
  WeatherFileChoice choice = ChooseCurrentWeatherFile(state_);
  files_ = std::move(choice.files);
  selectedFile_ = choice.selected;
  fillLocationList();
}

void NewWeatherFileBuilder::fillLocationList() {
  locations_.clear();
  currentLocation_ = -1;
  if (state_.WDFile.empty()) return;
  locations_ = readLocationNames(model::programFilePath(state_, state_.WDFile));
  // With an empty file CurrentCityNo still becomes 1, but currentLocation_ stays -1.
  if (state_.CurrentCityNo < 1 || state_.CurrentCityNo > static_cast<int>(locations_.size()))
    state_.CurrentCityNo = 1;
  if (!locations_.empty()) currentLocation_ = state_.CurrentCityNo - 1;
}

void NewWeatherFileBuilder::clickFile(int index) {
  // ClickWeatherFile decides whether the click changes the file. lastIndex1_ carries the last
  // clicked index from one call to the next.
  if (ClickWeatherFile(state_, files_, index, selectedFile_, lastIndex1_)) fillLocationList();
}

int NewWeatherFileBuilder::add(std::vector<int> selectedLocations) {
  if (selectedFile_ < 0 || state_.WDFile.empty()) return 0;
  // Add walks the location list from the top, whatever the order of the clicks.
  std::sort(selectedLocations.begin(), selectedLocations.end());
  // Duplicates are dropped, so a location selected twice adds one entry. Indices outside the list
  // are skipped below and not counted.
  selectedLocations.erase(std::unique(selectedLocations.begin(), selectedLocations.end()),
                          selectedLocations.end());
  int added = 0;
  for (int index : selectedLocations) {
    if (index < 0 || index >= static_cast<int>(locations_.size())) continue;
    const std::string& name = locations_[static_cast<std::size_t>(index)];
    // cityNo is 1-based: index 3 becomes record 4.
    entries_.push_back({state_.WDFile, index + 1, name, state_.WDFile + "\\" + name});
    ++added;
  }
  return added;
}

void NewWeatherFileBuilder::remove(std::vector<int> selectedEntries) {
  std::sort(selectedEntries.begin(), selectedEntries.end());
  selectedEntries.erase(std::unique(selectedEntries.begin(), selectedEntries.end()),
                        selectedEntries.end());
  // Erasing from the highest index down keeps earlier erases from shifting later ones. For {1, 3},
  // entry 3 goes first, then entry 1.
  for (auto it = selectedEntries.rbegin(); it != selectedEntries.rend(); ++it)
    if (*it >= 0 && *it < static_cast<int>(entries_.size())) entries_.erase(entries_.begin() + *it);
}

namespace {

std::filesystem::path normalPath(const std::filesystem::path& path) {
  std::error_code ec;
  // weakly_canonical resolves the part of the path that exists, even when the target file does not
  // exist yet. On error, lexical normalisation still gives comparable paths.
  std::filesystem::path full = std::filesystem::weakly_canonical(path, ec);
  return ec ? path.lexically_normal() : full;
}

/// Whether `target` is, or would stand in for, the weather file the program knows as `name`.
bool takesThePlaceOf(const model::ProgramState& state, const std::filesystem::path& target,
                     const std::string& name) {
  if (name.empty()) return false;
  std::error_code ec;
  const std::filesystem::path existing = model::programFilePath(state, name);
  // equivalent() needs both files to exist. When either is missing, ec is set and the name and
  // folder rules below decide.
  if (std::filesystem::equivalent(target, existing, ec) && !ec) return true;
  // The weather dialogs list the program's folders and find a name in the user folder first.
  const std::filesystem::path folder = normalPath(target.parent_path());
  // The folder rule applies only to the same file name. Such a target in any program folder would
  // be found by name lookup in place of the existing file.
  if (target.filename().string() != name) return false;
  for (const std::string& programFolder : model::programFolders(state))
    if (normalPath(programFolder) == folder) return true;
  // This catches a target that does not exist yet but names the very path of the existing file.
  return normalPath(existing) == normalPath(target);
}

}  // namespace

std::string NewWeatherFileBuilder::targetRefusal(const std::filesystem::path& target) const {
  const std::string shown = target.filename().string();
  // holdWDFile_ is used, not WDFile, because browsing in the dialog has changed WDFile.
  if (takesThePlaceOf(state_, target, holdWDFile_))
    return shown +
           " is the weather file in use: the new file cannot replace it. "
           "Choose another name.";
  for (const NewFileEntry& entry : entries_)
    if (takesThePlaceOf(state_, target, entry.file))
      return shown + " holds locations chosen for the new file (" + entry.file +
             "): the new file cannot replace it. Choose another name.";
  return {};
}

void NewWeatherFileBuilder::write(const std::filesystem::path& target) const {
  std::vector<RecordSource> sources;
  sources.reserve(entries_.size());
  for (const NewFileEntry& entry : entries_)
    sources.push_back({model::programFilePath(state_, entry.file), entry.cityNo});
  assembleWeatherFile(target, sources);
}

void NewWeatherFileBuilder::close() {
  state_.CurrentCityNo = static_cast<std::int16_t>(holdCityNo_);
  state_.WDFile = holdWDFile_;
}

}  // namespace pvo::weather
