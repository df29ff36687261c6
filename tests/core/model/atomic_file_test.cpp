#include "core/model/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/model/errors.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace pvo::model {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::readBytes;

class AtomicFileTest : public ::testing::Test {
 protected:
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    return names;
  }

  testing::TempDir tmp_{"pvo-atomic"};
  const fs::path& dir_ = tmp_.path();
};

TEST_F(AtomicFileTest, CreatesAndReplacesFiles) {
  const fs::path target = dir_ / "SET.PVO";
  const Bytes first = {1, 2, 3};
  writeFileAtomically(target, first);
  EXPECT_EQ(readBytes(target), first);

  ::chmod(target.c_str(), 0640);
  const Bytes second(10000, 0x5A);
  writeFileAtomically(target, second);
  EXPECT_EQ(readBytes(target), second);
  EXPECT_EQ(entries(), std::vector<std::string>{"SET.PVO"});
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";
}

TEST_F(AtomicFileTest, MissingFolderIsReportedWithNameAndCause) {
  const fs::path target = dir_ / "nowhere" / "SET.PVO";
  try {
    writeFileAtomically(target, Bytes{1});
    FAIL() << "expected FileError";
  } catch (const pvo::FileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot write " + target.string() + ": No such file or directory");
  }
}

// A write that fails part-way (here: the file-size limit is reached, as on a full disk) must
// leave the previous file exactly as it was and no temporary file behind. Run in a child
// process so the lowered limit cannot affect anything else.
TEST_F(AtomicFileTest, FailedWriteLeavesOldFileIntactAndNoTemporary) {
  const fs::path target = dir_ / "SET.PVO";
  const Bytes old = {9, 8, 7, 6, 5};
  writeFileAtomically(target, old);

  const testing::LimitedSave run = testing::saveUnderFileSizeLimit(
      [&] { writeFileAtomically(target, Bytes(100000, 0x11)); }, 4096);
  ASSERT_TRUE(run.exited);

  EXPECT_EQ(run.message, "Cannot write " + target.string() + ": File too large");
  EXPECT_EQ(readBytes(target), old);
  EXPECT_EQ(entries(), std::vector<std::string>{"SET.PVO"});
}

}  // namespace
}  // namespace pvo::model
