// Saves that fail part-way must lose nothing: the file being replaced stays byte for byte as
// it was, no temporary file is left in the folder, and the error names the file and the cause.
//
// Each failing save runs in a forked child, so that the file-size limit (and, when the tests
// run as root, the switch to an unprivileged user) never reaches the rest of the test process.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/input/load_file.h"
#include "core/model/datarec.h"
#include "core/model/errors.h"
#include "core/model/real48.h"
#include "core/model/state.h"
#include "core/params/param_file.h"
#include "core/params/recent_files.h"
#include "core/weather/weather_file.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace pvo {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::readBytes;

std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// ---------------------------------------------------------------- the saves under test

model::DataRec location(const char* name, double latitudeDeg) {
  model::DataRec rec;
  rec.setName(name);
  rec.Latitude = model::Real48::fromDouble(latitudeDeg);
  for (std::size_t m = 1; m <= 12; ++m) {
    rec.H9[m] = model::Real48::fromDouble(1000.0 + 50.0 * static_cast<double>(m));
    rec.T9[m] = model::Real48::fromDouble(40.0 + 3.0 * static_cast<double>(m));
  }
  return rec;
}

model::ProgramState stateWithLoad(double watts) {
  model::ProgramState state;
  state.WType = {0, 1, 0};
  state.CurrentCityNo = 1;
  state.WDFile = "USA.WEA";
  state.CurrentDataRec = location("Denver CO", 39.7);
  for (auto& month : state.Load)
    for (std::size_t h = 1; h <= 24; ++h) month[h] = watts;
  return state;
}

model::TLoad loadOf(double watts) {
  model::TLoad load{};
  for (auto& month : load)
    for (std::size_t h = 1; h <= 24; ++h) month[h] = watts;
  return load;
}

params::FileNameList names(const char* stem) {
  params::FileNameList list;
  for (int i = 1; i <= 4; ++i)
    list.push_back(std::string("/home/engineer/projects/") + stem + std::to_string(i) + ".PVO");
  return list;
}

/// One way of saving a file: how the previous version was written, and the save that fails.
struct SaveCase {
  const char* what;
  const char* fileName;
  bool createsNewFiles;  // the save also makes a file that did not exist
  std::function<void(const fs::path&)> writePrevious;
  std::function<void(const fs::path&)> save;
};

std::vector<SaveCase> saveCases() {
  return {
      {"parameter file (Save)", "ROOF.PVO", true,
       [](const fs::path& p) {
         auto state = stateWithLoad(300.0);
         params::WriteParamFile(state, p.string());
       },
       [](const fs::path& p) {
         auto state = stateWithLoad(900.0);
         params::WriteParamFile(state, p.string());
       }},
      {"weather file archive, overwriting a record", "SITES.WEA", false,
       [](const fs::path& p) {
         weather::createWeatherFile(
             p, {location("Boise ID", 43.6), location("Reno NV", 39.5), location("Yuma AZ", 32.7)});
       },
       [](const fs::path& p) { weather::writeRecord(p, 2, location("Tucson AZ", 32.1)); }},
      {"weather file archive, appending a record", "SITES.WEA", false,
       [](const fs::path& p) {
         weather::createWeatherFile(p, {location("Boise ID", 43.6), location("Reno NV", 39.5)});
       },
       [](const fs::path& p) { weather::writeRecord(p, 3, location("Tucson AZ", 32.1)); }},
      {"new weather file replacing an old one", "NEW.WEA", true,
       [](const fs::path& p) { weather::createWeatherFile(p, {location("Boise ID", 43.6)}); },
       [](const fs::path& p) {
         weather::createWeatherFile(p, {location("Reno NV", 39.5), location("Yuma AZ", 32.7)});
       }},
      {"load file (Save Load File)", "OFFICE.ELD", true,
       [](const fs::path& p) { input::writeLoadFile(p, loadOf(250.0)); },
       [](const fs::path& p) { input::writeLoadFile(p, loadOf(-75.5)); }},
      {"recent-file list (Exit)", "PVORVANO.FNL", true,
       [](const fs::path& p) { params::writeFileNameList(p.string(), names("old")); },
       [](const fs::path& p) { params::writeFileNameList(p.string(), names("newer")); }},
  };
}

// ---------------------------------------------------------------- running a save in a child

enum class Obstacle { FileSizeLimit, FolderWithoutWritePermission };

/// Bytes a file may grow to under the file-size limit: less than every save above writes, so
/// each one fails after writing part of its data.
constexpr rlim_t kFileSizeLimit = 64;
/// The user and group an unprivileged child runs as when the tests run as root.
constexpr uid_t kNobody = 65534;

struct Outcome {
  enum Kind : char {
    Saved = 'S',
    Refused = 'R',         // pvo::FileError, with message and path
    OtherException = 'X',  // anything else thrown
    CannotDropPrivileges = 'P',
    FolderStillWritable = 'W',
    Crashed = 'C',
  };
  Kind kind = Crashed;
  std::string message;
  std::string path;
};

void writeAllTo(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

/// Runs `save` in a forked child behind the obstacle and reports what happened.
Outcome saveInChild(const std::function<void()>& save, Obstacle obstacle, const fs::path& folder) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid < 0) return {};
  if (pid == 0) {
    ::close(fds[0]);
    const auto report = [&](Outcome::Kind kind, const std::string& message = {},
                            const std::string& path = {}) {
      writeAllTo(fds[1], std::string(1, kind) + message + '\0' + path);
      ::close(fds[1]);
      ::_exit(0);
    };
    if (obstacle == Obstacle::FileSizeLimit) {
      // Without ignoring SIGXFSZ the write that crosses the limit would kill the process;
      // ignored, the write fails with EFBIG and the program must handle it.
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = kFileSizeLimit;
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) report(Outcome::Crashed, "setrlimit failed");
    } else if (::geteuid() == 0) {
      // Root writes into any folder whatever its permission bits; an unprivileged user does
      // not.
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        report(Outcome::CannotDropPrivileges, std::strerror(errno));
    }
    if (obstacle == Obstacle::FolderWithoutWritePermission && ::access(folder.c_str(), W_OK) == 0)
      report(Outcome::FolderStillWritable);
    try {
      save();
    } catch (const FileError& e) {
      report(Outcome::Refused, e.what(), e.path());
    } catch (const std::exception& e) {
      report(Outcome::OtherException, e.what());
    }
    report(Outcome::Saved);
  }

  ::close(fds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  Outcome outcome;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) return outcome;
  outcome.kind = static_cast<Outcome::Kind>(text[0]);
  const std::size_t zero = text.find('\0');
  outcome.message = text.substr(1, zero - 1);
  if (zero != std::string::npos) outcome.path = text.substr(zero + 1);
  return outcome;
}

class FailedSaveTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Folders made read-only by a test must be writable again for the folder to be removed.
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(root_, ec))
      if (e.is_directory()) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
  }

  /// A fresh folder for one case.
  fs::path folderFor(std::size_t index, const char* variant) {
    const fs::path dir = root_ / (std::to_string(index) + variant);
    fs::create_directory(dir);
    return dir;
  }

  /// The failure must be reported as a FileError whose message holds the file and the cause.
  static void expectRefusal(const Outcome& outcome, const fs::path& file, int cause) {
    ASSERT_EQ(outcome.kind, Outcome::Refused)
        << "the save did not fail with pvo::FileError: " << outcome.message;
    EXPECT_EQ(outcome.path, file.string());
    EXPECT_NE(outcome.message.find(file.string()), std::string::npos)
        << "no file name in: " << outcome.message;
    EXPECT_NE(outcome.message.find(std::strerror(cause)), std::string::npos)
        << "no cause (" << std::strerror(cause) << ") in: " << outcome.message;
  }

  testing::TempDir tmp_{"pvo-failed-save"};
  const fs::path& root_ = tmp_.path();
};

TEST_F(FailedSaveTest, FileSizeLimitKeepsThePreviousFileAndLeavesNoTemporaryFile) {
  const auto cases = saveCases();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SaveCase& c = cases[i];
    SCOPED_TRACE(c.what);
    const fs::path dir = folderFor(i, "-existing");
    const fs::path file = dir / c.fileName;
    c.writePrevious(file);
    const Bytes previous = readBytes(file);
    ASSERT_GT(previous.size(), kFileSizeLimit) << "the case must not fit under the limit";
    const auto listing = entries(dir);

    const Outcome outcome = saveInChild([&] { c.save(file); }, Obstacle::FileSizeLimit, dir);
    expectRefusal(outcome, file, EFBIG);
    EXPECT_EQ(readBytes(file), previous) << "the previous file changed";
    EXPECT_EQ(entries(dir), listing) << "a temporary file was left behind";
  }
}

TEST_F(FailedSaveTest, FileSizeLimitOnANewFileLeavesNothing) {
  const auto cases = saveCases();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SaveCase& c = cases[i];
    if (!c.createsNewFiles) continue;
    SCOPED_TRACE(c.what);
    const fs::path dir = folderFor(i, "-new");
    const fs::path file = dir / c.fileName;

    const Outcome outcome = saveInChild([&] { c.save(file); }, Obstacle::FileSizeLimit, dir);
    expectRefusal(outcome, file, EFBIG);
    EXPECT_TRUE(entries(dir).empty()) << "a partial or temporary file was left behind";
  }
}

TEST_F(FailedSaveTest, FolderWithoutWritePermissionKeepsThePreviousFile) {
  const auto cases = saveCases();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SaveCase& c = cases[i];
    SCOPED_TRACE(c.what);
    const fs::path dir = folderFor(i, "-read-only");
    const fs::path file = dir / c.fileName;
    c.writePrevious(file);
    const Bytes previous = readBytes(file);
    const auto listing = entries(dir);
    // Readable by everyone (a save may read the old file first), writable by no one.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);

    const Outcome outcome =
        saveInChild([&] { c.save(file); }, Obstacle::FolderWithoutWritePermission, dir);
    if (outcome.kind == Outcome::CannotDropPrivileges)
      GTEST_SKIP() << "running as root, which writes into any folder, and switching to an "
                      "unprivileged user failed ("
                   << outcome.message << "), so a read-only folder stops nothing here";
    if (outcome.kind == Outcome::FolderStillWritable)
      GTEST_SKIP() << "the folder stays writable for this user (root without an unprivileged "
                      "user to switch to, or a file system that ignores permissions)";
    expectRefusal(outcome, file, EACCES);
    EXPECT_EQ(readBytes(file), previous) << "the previous file changed";
    EXPECT_EQ(entries(dir), listing) << "a temporary file was left behind";
  }
}

}  // namespace
}  // namespace pvo
