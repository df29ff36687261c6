#pragma once
// Assembling a new weather file from locations of existing ones: the records are copied byte
// for byte (name, data and the stored CityNo field alike), in the order chosen; in the new file
// each location is numbered by its new position.

#include <filesystem>
#include <string>
#include <vector>

#include "core/model/state.h"

namespace pvo::weather {

/// One location to copy: record `recordNo` (1-based) of the weather file `path`.
struct RecordSource {
  std::string path;
  int recordNo = 0;
};

/// Writes `target` holding the records of `sources` in order, 455 bytes each (an empty list
/// gives an empty file). Every record is read before anything is written, so a source that
/// cannot be read (the FileError names it and the record) leaves `target` as it was; the target
/// itself is replaced only once the new version is complete. A target may also be a source.
void assembleWeatherFile(const std::filesystem::path& target,
                         const std::vector<RecordSource>& sources);

/// One entry of the new file's list.
struct NewFileEntry {
  std::string file;  // source weather file, a name in ProgramDir
  int cityNo = 0;    // record number of the location in that file
  std::string name;  // the location's name as stored (Windows-1252)
  std::string text;  // as listed: file + "\" + name
};

/// The state behind the create-new-file dialog: browse the weather files of ProgramDir, pick
/// locations, collect them in a list, and write the list as a new file. Browsing changes
/// WDFile (and may reset CurrentCityNo) while the dialog is open; close() puts both back. The
/// list of entries is kept from one opening to the next.
class NewWeatherFileBuilder {
 public:
  explicit NewWeatherFileBuilder(model::ProgramState& state) : state_(state) {}

  /// Activation: remembers CurrentCityNo and WDFile, lists the weather files (WDFile selected,
  /// or the first file, which then becomes WDFile) and fills the location list from WDFile.
  /// A CurrentCityNo outside the file's records becomes 1; that location is the list's current
  /// entry. When the file cannot be read the location list stays empty and FileError is thrown
  /// for the caller to report.
  void activate();

  /// A click on file entry `index`: when it differs from the last clicked index, WDFile becomes
  /// that file and the location list is refilled (may throw as activate()).
  void clickFile(int index);

  const std::vector<std::string>& files() const { return files_; }
  int selectedFile() const { return selectedFile_; }
  /// The location names of the selected file in file order, as stored (Windows-1252).
  const std::vector<std::string>& locations() const { return locations_; }
  /// The location list's current entry (0-based), -1 when the list is empty.
  int currentLocation() const { return currentLocation_; }

  /// Add: the selected locations (0-based indices, in any order) are appended from the top of
  /// the location list down, each as one entry. Nothing is added while no file is selected.
  /// Returns the number of entries added.
  int add(std::vector<int> selectedLocations);
  /// Remove: the selected entries (0-based indices) are deleted.
  void remove(std::vector<int> selectedEntries);
  const std::vector<NewFileEntry>& entries() const { return entries_; }

  /// Why the new file may not go to `target`, or "" when it may. It may not replace the
  /// weather file in use (as at activation) or a file the entries copy from: neither that file
  /// itself, nor a file of the same name in one of the program's folders, where the weather
  /// dialogs would find it in place of the other (a file in the user folder hides the shipped
  /// one of that name).
  std::string targetRefusal(const std::filesystem::path& target) const;

  /// OK once the save dialog named `target`: writes the entries' records as assembleWeatherFile
  /// does (throws FileError and leaves the target as it was on failure).
  void write(const std::filesystem::path& target) const;

  /// OK or Cancel closing the dialog: CurrentCityNo and WDFile as at activation.
  void close();

 private:
  void fillLocationList();

  model::ProgramState& state_;
  std::vector<std::string> files_;
  int selectedFile_ = -1;
  std::vector<std::string> locations_;
  int currentLocation_ = -1;
  std::vector<NewFileEntry> entries_;
  int holdCityNo_ = 0;
  std::string holdWDFile_;
  int lastIndex1_ = -1;
};

}  // namespace pvo::weather
