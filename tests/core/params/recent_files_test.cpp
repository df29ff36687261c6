// The recent-file list: recording, trimming, menu captions and the list file.
#include "core/params/recent_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/model/errors.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace pvo::params {
namespace {

namespace fs = std::filesystem;

using pvo::testing::slurp;

class TempDir : public ::testing::Test {
 protected:
  pvo::testing::TempDir tmp_{"pvo-recent"};
  const fs::path& dir_ = tmp_.path();
};

TEST(RecordFileName, TenFilesLeaveTheNineNewest) {
  FileNameList list;
  for (int i = 1; i <= 10; ++i) recordFileName(list, "/p/file" + std::to_string(i) + ".PVO");
  ASSERT_EQ(list.size(), kMaxRecentFiles);
  EXPECT_EQ(list.front(), "/p/file2.PVO");
  EXPECT_EQ(list.back(), "/p/file10.PVO");
}

TEST(RecordFileName, SameNameInOtherCaseMovesToNewestAsNewlyWritten) {
  FileNameList list = {"/p/A.PVO", "/p/b.pvo", "/p/C.PVO"};
  recordFileName(list, "/P/B.PVO");
  EXPECT_EQ(list, (FileNameList{"/p/A.PVO", "/p/C.PVO", "/P/B.PVO"}));
  // The newest entry is the first menu item.
  EXPECT_EQ(recentFileItems(list).front().caption, "1. /P/B.PVO");
}

TEST(RecordFileName, ShortNamesAreRemovedButNotRecorded) {
  FileNameList list = {"/p/A.PVO", "a.p"};
  recordFileName(list, "A.P");
  EXPECT_EQ(list, (FileNameList{"/p/A.PVO"}));
  recordFileName(list, "");
  EXPECT_EQ(list, (FileNameList{"/p/A.PVO"}));
  recordFileName(list, "x.pv");  // four characters: recorded
  EXPECT_EQ(list.back(), "x.pv");
}

TEST(RecordFileName, DuplicatesFromAHandEditedListAllGo) {
  FileNameList list = {"/p/a.PVO", "/p/b.PVO", "/P/A.pvo"};
  recordFileName(list, "/p/A.PVO");
  EXPECT_EQ(list, (FileNameList{"/p/b.PVO", "/p/A.PVO"}));
}

TEST(RecordFileName, LongListReadFromDiskIsTrimmedByTheNextRecording) {
  FileNameList list;
  for (int i = 1; i <= 12; ++i) list.push_back("/p/f" + std::to_string(i));
  EXPECT_EQ(recentFileItems(list).size(), 12u);  // used whole until something is recorded
  recordFileName(list, "/p/new");
  ASSERT_EQ(list.size(), 9u);
  EXPECT_EQ(list.front(), "/p/f5");
  EXPECT_EQ(list.back(), "/p/new");
}

TEST(RecentFileItems, NewestFirstWithTheListPositionAsTag) {
  const FileNameList list = {"/old", "/mid", "/new"};
  const auto items = recentFileItems(list);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].caption, "1. /new");
  EXPECT_EQ(items[0].position, 2u);
  EXPECT_EQ(items[2].caption, "3. /old");
  EXPECT_EQ(items[2].position, 0u);
  EXPECT_TRUE(recentFileItems({}).empty());
}

TEST(MissingRecentFile, RemovedWithItsMessageAndTheRestRenumbered) {
  FileNameList list = {"/a.PVO", "/gone.PVO", "/c.PVO"};
  const auto name = fileNameAt(list, 1);
  ASSERT_TRUE(name);
  EXPECT_EQ(noLongerExistsMessage(*name), "/gone.PVO no longer exists.");
  EXPECT_TRUE(removeFileNameAt(list, 1));
  const auto items = recentFileItems(list);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].caption, "1. /c.PVO");
  EXPECT_EQ(items[1].caption, "2. /a.PVO");
  EXPECT_EQ(items[1].position, 0u);
  // A stale tag does nothing.
  EXPECT_FALSE(fileNameAt(list, 2));
  EXPECT_FALSE(removeFileNameAt(list, 2));
}

TEST_F(TempDir, ListedNameIsQuotedAsOneLineOfUtf8) {
  // The list file may hold any bytes in a line: a carriage return inside it, a terminal
  // sequence, a byte that is not UTF-8. The message and the menu caption once carried them
  // as they were; the entry itself is kept for opening.
  const fs::path file = dir_ / std::string(kFileNameListName);
  {
    std::ofstream out(file, std::ios::binary);
    out << "/p/a\rb\x1B[2J\xE9.PVO\r\n";
  }
  const FileNameList list = readFileNameList(file.string());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], "/p/a\rb\x1B[2J\xE9.PVO");
  EXPECT_EQ(noLongerExistsMessage(list[0]), "/p/a\\x0Db\\x1B[2J\\xE9.PVO no longer exists.");
  EXPECT_EQ(recentFileItems(list)[0].caption, "1. /p/a\\x0Db\\x1B[2J\\xE9.PVO");
  EXPECT_EQ(noLongerExistsMessage("/p/\xC3\xA9t\xC3\xA9.PVO"),
            "/p/\xC3\xA9t\xC3\xA9.PVO no longer exists.");  // UTF-8 names as they are
}

TEST_F(TempDir, ListFileRoundTripsWithCrLfAndEightBitNames) {
  const FileNameList list = {"/home/u/Plans/Site A.PVO", "/tmp/\xC3\xA9t\xC3\xA9.PVO",
                             "/tmp/\xE9t\xE9-1252.PVO"};
  const fs::path file = dir_ / std::string(kFileNameListName);
  writeFileNameList(file.string(), list);
  EXPECT_EQ(
      slurp(file),
      "/home/u/Plans/Site A.PVO\r\n/tmp/\xC3\xA9t\xC3\xA9.PVO\r\n/tmp/\xE9t\xE9-1252.PVO\r\n");
  EXPECT_EQ(readFileNameList(file.string()), list);

  writeFileNameList(file.string(), {});
  EXPECT_EQ(slurp(file), "");
  EXPECT_TRUE(readFileNameList(file.string()).empty());
}

TEST_F(TempDir, ListFileReadingIsForgiving) {
  EXPECT_TRUE(readFileNameList((dir_ / "missing.FNL").string()).empty());
  EXPECT_TRUE(readFileNameList(dir_.string()).empty());  // a directory, not a file

  const fs::path file = dir_ / "hand.FNL";
  std::ofstream(file, std::ios::binary) << "/a.PVO\n\r\n/b.PVO\r\n/c.PVO";
  EXPECT_EQ(readFileNameList(file.string()), (FileNameList{"/a.PVO", "/b.PVO", "/c.PVO"}));
}

TEST_F(TempDir, WritingIntoAMissingFolderThrowsWithTheFileName) {
  const std::string file = (dir_ / "no" / "PVORVANO.FNL").string();
  try {
    writeFileNameList(file, {"/a.PVO"});
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.path(), file);
    EXPECT_NE(std::string(e.what()).find(file), std::string::npos);
  }
}

}  // namespace
}  // namespace pvo::params
