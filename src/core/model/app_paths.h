#pragma once
// Where the program finds its files and where it writes its own.
//
// The data folder holds what ships with the program and is only read: Defaults.PVO, the
// weather files, the help and the manual. The user folder receives what the program writes on
// its own: the recent-file list, weather files the user creates, and the copy of a shipped
// weather file made before it is first changed; from then on that copy is the file in use
// (a weather file of the user folder hides the shipped file of the same name).
//
// A program whose own folder holds its data (a build folder: Defaults.PVO beside the
// executable) uses that folder for both. An installed program (<prefix>/bin, with the data in
// <prefix>/share/pvorvano, found relative to the executable so that a moved prefix still works)
// reads from the share folder and writes to the user's folder.
//
// No Qt here: the program and the command-line tool tell where the executable and the user's
// data folder are.

#include <string>
#include <string_view>
#include <vector>

#include "core/model/state.h"

namespace pvo::model {

/// The data folder of an installed program, relative to the executable's folder.
inline constexpr std::string_view kInstalledDataDir = "../share/pvorvano";
/// The file whose presence marks a folder as holding the program's data.
inline constexpr std::string_view kDataMarkerName = "Defaults.PVO";

/// The two folders, each ending in a separator.
struct AppPaths {
  std::string dataDir;
  std::string userDir;
};

/// Decides the folders from the executable's folder and the user's data folder:
///  - `exeDir` holds Defaults.PVO: both are `exeDir` (a build folder, or a copy of one);
///  - else `exeDir`/../share/pvorvano holds it: data there, writes to `userDataDir` (or to
///    the data folder when no user folder is known);
///  - else both are `exeDir`, so that the missing Defaults.PVO is reported there.
AppPaths resolveAppPaths(const std::string& exeDir, const std::string& userDataDir);

/// Puts the folders into the state: ProgramDir is the data folder, UserDir the user folder
/// (left empty when it is the data folder).
void applyAppPaths(ProgramState& state, const AppPaths& paths);

/// The folder the program writes to: UserDir, or ProgramDir when there is no separate one.
std::string userFolder(const ProgramState& state);

/// The file `name` to read: the user folder's when it has one by that name, else the data
/// folder's.
std::string programFilePath(const ProgramState& state, std::string_view name);

/// The file `name` in the user folder (where a write of it goes), whether it exists or not.
std::string userFilePath(const ProgramState& state, std::string_view name);

/// The file `name` made ready to be changed in place: in the user folder, which is created if
/// needed, with the shipped file of that name copied into it first when it has no copy yet
/// (the copy is made writable by its owner). Returns the path of the file to change.
/// Throws pvo::FileError naming the folder or file and the cause when that fails.
std::string editableFilePath(const ProgramState& state, std::string_view name);

/// The user folder, created when missing; false when it could not be created.
bool ensureUserFolder(const ProgramState& state);

/// The folders to look in for the program's files, the one whose files win first: the user
/// folder, then the data folder (one entry when they are the same).
std::vector<std::string> programFolders(const ProgramState& state);

}  // namespace pvo::model
