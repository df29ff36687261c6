#pragma once
// The recent-file list: the parameter files opened or saved last, shown at the end of the
// File menu. The list is kept oldest first, newest last, and lives between runs in the text
// file "PVORVANO.FNL" in the program directory (one full file name a line, CR LF endings).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pvo::params {

/// Name of the list file in the program directory.
inline constexpr std::string_view kFileNameListName = "PVORVANO.FNL";
/// Entries kept once a file has been recorded (a list read from disk is used whole).
inline constexpr std::size_t kMaxRecentFiles = 9;
/// Names of this length or shorter are never recorded.
inline constexpr std::size_t kMinRecordedNameLength = 4;

/// Oldest first, newest last.
using FileNameList = std::vector<std::string>;

/// Reads a list file, one name a line (LF or CR LF endings, empty lines skipped). A missing
/// or unreadable file is an empty list: the list is a convenience, never a reason to fail.
FileNameList readFileNameList(const std::string& path);

/// Writes the list, one name a line, each ended by CR LF; an empty list writes an empty file.
/// The old file is replaced only once the new one is completely written.
/// Throws pvo::FileError naming the file and the cause when it cannot be written (the Exit
/// command ignores the error).
void writeFileNameList(const std::string& path, const FileNameList& list);

/// Records a file opened or saved: every entry equal to `name` regardless of letter case is
/// removed, then a name longer than three characters is appended as the newest entry, and
/// the oldest entries are dropped until at most nine remain.
void recordFileName(FileNameList& list, const std::string& name);

/// One recent-file item of the File menu.
struct RecentFileItem {
  std::string caption;   // "1. " + name for the newest entry, "2. " + ... below it; control
                         // characters of the name shown as \xNN (printableText)
  std::size_t position;  // the entry's position in the list (the item's tag)
};

/// The menu items for the list, newest first.
std::vector<RecentFileItem> recentFileItems(const FileNameList& list);

/// The entry at `position`, or nothing when the position is not in the list.
std::optional<std::string> fileNameAt(const FileNameList& list, std::size_t position);

/// Removes the entry at `position` (a recent file that has disappeared); false when the
/// position is not in the list.
bool removeFileNameAt(FileNameList& list, std::size_t position);

/// The error text for a recent file that is gone: the name (UTF-8, control characters and
/// stray bytes as \xNN) followed by " no longer exists.".
std::string noLongerExistsMessage(const std::string& fileName);

/// Whether two file names are the same entry of the list: equal when the letters a..z are
/// compared without regard to case.
bool sameListEntry(std::string_view a, std::string_view b);

}  // namespace pvo::params
