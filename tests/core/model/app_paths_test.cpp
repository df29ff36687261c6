// Where the program reads its shipped files and where it writes its own: the build-folder
// layout, the installed layout and the user's copies of shipped files.
#include "core/model/app_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/model/errors.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace pvo::model {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::slurp;

void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string folder(const fs::path& path) {
  return path.string() + "/";
}

class AppPathsTest : public ::testing::Test {
 protected:
  testing::TempDir tmp_{"pvo-paths"};
  const fs::path& root_ = tmp_.path();
};

TEST_F(AppPathsTest, TheExecutablesFolderDecidesTheLayout) {
  // prefix/bin beside prefix/share/pvorvano: installed. build/bin with Defaults.PVO: a build
  // folder. bare/bin with neither: stays on its own folder, where the missing file is reported.
  writeText(root_ / "prefix/share/pvorvano/Defaults.PVO", "x");
  fs::create_directories(root_ / "prefix/bin");
  writeText(root_ / "build/bin/Defaults.PVO", "x");
  writeText(root_ / "build/share/pvorvano/Defaults.PVO", "x");  // the folder's own data wins
  fs::create_directories(root_ / "bare/bin");
  const std::string user = folder(root_ / "home/pvorvano");
  const struct {
    fs::path exe;
    std::string userDataDir;
    std::string data, writes;
  } cases[] = {
      {root_ / "prefix/bin", user, folder(root_ / "prefix/share/pvorvano"), user},
      {root_ / "prefix/bin", root_ / "home/pvorvano", folder(root_ / "prefix/share/pvorvano"),
       user},
      {root_ / "prefix/bin", "", folder(root_ / "prefix/share/pvorvano"),
       folder(root_ / "prefix/share/pvorvano")},
      {root_ / "build/bin", user, folder(root_ / "build/bin"), folder(root_ / "build/bin")},
      {root_ / "bare/bin", user, folder(root_ / "bare/bin"), folder(root_ / "bare/bin")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exe.string() + " / " + c.userDataDir);
    const AppPaths paths = resolveAppPaths(c.exe.string(), c.userDataDir);
    EXPECT_EQ(paths.dataDir, c.data);
    EXPECT_EQ(paths.userDir, c.writes);
    ProgramState state;
    applyAppPaths(state, paths);
    EXPECT_EQ(state.ProgramDir, c.data);
    EXPECT_EQ(userFolder(state), c.writes);
    EXPECT_EQ(state.UserDir.empty(), c.data == c.writes);
  }
}

TEST_F(AppPathsTest, AFileOfTheUserFolderHidesTheShippedOne) {
  ProgramState state;
  state.ProgramDir = folder(root_ / "share");
  state.UserDir = folder(root_ / "user");
  writeText(root_ / "share/A.WEA", "shipped");
  writeText(root_ / "share/B.WEA", "shipped");
  writeText(root_ / "user/B.WEA", "own");
  EXPECT_EQ(programFilePath(state, "A.WEA"), (root_ / "share/A.WEA").string());
  EXPECT_EQ(programFilePath(state, "B.WEA"), (root_ / "user/B.WEA").string());
  EXPECT_EQ(programFilePath(state, "C.WEA"), (root_ / "share/C.WEA").string());
  EXPECT_EQ(userFilePath(state, "C.WEA"), (root_ / "user/C.WEA").string());
  EXPECT_EQ(programFolders(state),
            (std::vector<std::string>{folder(root_ / "user"), folder(root_ / "share")}));
}

TEST_F(AppPathsTest, AShippedFileIsCopiedOnceBeforeItIsChanged) {
  ProgramState state;
  state.ProgramDir = folder(root_ / "share");
  state.UserDir = folder(root_ / "not/yet/there");
  writeText(root_ / "share/A.WEA", "shipped");
  // Installed data is read-only; the copy must still be writable by its owner.
  fs::permissions(root_ / "share/A.WEA", fs::perms::owner_read | fs::perms::group_read);
  const std::string copy = editableFilePath(state, "A.WEA");
  EXPECT_EQ(copy, (root_ / "not/yet/there/A.WEA").string());
  EXPECT_EQ(slurp(copy), "shipped");
  EXPECT_NE(fs::status(copy).permissions() & fs::perms::owner_write, fs::perms::none);
  writeText(copy, "changed");
  EXPECT_EQ(editableFilePath(state, "A.WEA"), copy);
  EXPECT_EQ(slurp(copy), "changed") << "a second edit must not copy the shipped file again";
  EXPECT_EQ(slurp(root_ / "share/A.WEA"), "shipped");
  // A name that does not ship is created in the user folder by whoever writes it.
  EXPECT_EQ(editableFilePath(state, "NEW.WEA"), (root_ / "not/yet/there/NEW.WEA").string());
  EXPECT_FALSE(fs::exists(root_ / "not/yet/there/NEW.WEA"));
}

TEST_F(AppPathsTest, ABuildFolderChangesItsFilesInPlace) {
  ProgramState state;
  state.ProgramDir = folder(root_);
  writeText(root_ / "A.WEA", "shipped");
  EXPECT_EQ(editableFilePath(state, "A.WEA"), (root_ / "A.WEA").string());
  EXPECT_EQ(userFilePath(state, "PVORVANO.FNL"), (root_ / "PVORVANO.FNL").string());
  EXPECT_EQ(programFolders(state), std::vector<std::string>{folder(root_)});
  EXPECT_TRUE(ensureUserFolder(state));
}

TEST_F(AppPathsTest, AUserFolderThatCannotBeMadeIsReported) {
  ProgramState state;
  state.ProgramDir = folder(root_ / "share");
  writeText(root_ / "share/A.WEA", "shipped");
  writeText(root_ / "file", "a file where the folder should be");
  state.UserDir = folder(root_ / "file/sub");
  EXPECT_FALSE(ensureUserFolder(state));
  try {
    editableFilePath(state, "A.WEA");
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find((root_ / "file/sub").string()), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace pvo::model
