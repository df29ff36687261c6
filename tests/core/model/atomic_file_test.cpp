#include "core/model/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/model/errors.h"

namespace pvo::model {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pvo-atomic-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  static Bytes readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    return names;
  }

  fs::path dir_;
};

TEST_F(AtomicFileTest, CreatesAndReplacesFiles) {
  const fs::path target = dir_ / "SET.PVO";
  const Bytes first = {1, 2, 3};
  writeFileAtomically(target, first);
  EXPECT_EQ(readAll(target), first);

  ::chmod(target.c_str(), 0640);
  const Bytes second(10000, 0x5A);
  writeFileAtomically(target, second);
  EXPECT_EQ(readAll(target), second);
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

  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string message = "no error";
    try {
      writeFileAtomically(target, Bytes(100000, 0x11));
    } catch (const pvo::FileError& e) {
      message = e.what();
    }
    [[maybe_unused]] auto n = ::write(pipeFds[1], message.data(), message.size());
    ::close(pipeFds[1]);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string message;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));

  EXPECT_EQ(message, "Cannot write " + target.string() + ": File too large");
  EXPECT_EQ(readAll(target), old);
  EXPECT_EQ(entries(), std::vector<std::string>{"SET.PVO"});
}

}  // namespace
}  // namespace pvo::model
