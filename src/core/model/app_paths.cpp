/*
 * Works out the data and user folders from the executable's folder, stores them in ProgramState,
 * and builds file paths from that state. resolveAppPaths runs first; applyAppPaths turns its
 * result into ProgramDir, plus a UserDir that stays empty when both folders are the same. Every
 * other function reads only that state and treats an empty UserDir as one folder for everything.
 * Reads prefer a user-folder file of the same name. Writes go to the user folder, and
 * editableFilePath copies the shipped file there before its first change.
 */
#include "core/model/app_paths.h"

#include <filesystem>
#include <system_error>

#include "core/model/errors.h"

namespace pvo::model {

namespace fs = std::filesystem;

namespace {

// An empty folder stays empty rather than becoming "/", which would name the root. For example,
// "bin" becomes "bin/", and "bin/" is returned unchanged.
std::string withSeparator(std::string dir) {
  if (dir.empty()) return dir;
  if (dir.back() != '/') dir += '/';
  return dir;
}

// The error_code overload keeps a missing or unreadable path from throwing, so any failure counts
// as "no file".
bool isRegularFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

AppPaths resolveAppPaths(const std::string& exeDir, const std::string& userDataDir) {
  const std::string exe = withSeparator(exeDir);
  if (isRegularFile(fs::path(exe) / kDataMarkerName)) return {exe, exe};
  const fs::path installed = (fs::path(exe) / kInstalledDataDir).lexically_normal();
  if (isRegularFile(installed / kDataMarkerName)) {
    const std::string data = withSeparator(installed.string());
    const std::string user = withSeparator(userDataDir);
    return {data, user.empty() ? data : user};
  }
  return {exe, exe};
}

void applyAppPaths(ProgramState& state, const AppPaths& paths) {
  state.ProgramDir = paths.dataDir;
  state.UserDir = paths.userDir == paths.dataDir ? std::string() : paths.userDir;
}

std::string userFolder(const ProgramState& state) {
  return state.UserDir.empty() ? state.ProgramDir : state.UserDir;
}

std::string programFilePath(const ProgramState& state, std::string_view name) {
  if (!state.UserDir.empty()) {
    std::string own = state.UserDir + std::string(name);
    if (isRegularFile(own)) return own;
  }
  return state.ProgramDir + std::string(name);
}

std::string userFilePath(const ProgramState& state, std::string_view name) {
  return userFolder(state) + std::string(name);
}

bool ensureUserFolder(const ProgramState& state) {
  if (state.UserDir.empty()) return true;
  std::error_code ec;
  fs::create_directories(state.UserDir, ec);
  return !ec && fs::is_directory(state.UserDir, ec);
}

std::string editableFilePath(const ProgramState& state, std::string_view name) {
  const std::string target = userFilePath(state, name);
  // A single shared folder, or a file already copied into the user folder, needs no copy, so the
  // path is returned without creating anything.
  if (state.UserDir.empty() || isRegularFile(target)) return target;
  std::error_code ec;
  fs::create_directories(state.UserDir, ec);
  if (ec)
    throw FileError(state.UserDir, "Cannot create folder " + state.UserDir + ": " + ec.message());
  const std::string shipped = state.ProgramDir + std::string(name);
  // A file that does not ship is created where it is written; the caller reports its absence.
  if (!isRegularFile(shipped)) return target;
  // skip_existing leaves alone a copy that appeared after the check above, instead of failing on
  // it.
  fs::copy_file(shipped, target, fs::copy_options::skip_existing, ec);
  if (ec) throw FileError(target, "Cannot copy " + shipped + " to " + target + ": " + ec.message());
  // The shipped file may be read-only; its copy belongs to the user, who changes it.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                  ec);
  return target;
}

std::vector<std::string> programFolders(const ProgramState& state) {
  if (state.UserDir.empty()) return {state.ProgramDir};
  return {state.UserDir, state.ProgramDir};
}

}  // namespace pvo::model
