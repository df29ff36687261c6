// Reading whole files with a bound on what arrives, also from devices that report no size.
#include "core/model/file_read.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/model/errors.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace pvo::model {
namespace {

namespace fs = std::filesystem;

std::string refusal(const std::string& path, std::size_t limit) {
  try {
    readFileBounded(path, limit, "open", "too large: " + path);
  } catch (const FileError& e) {
    return e.what();
  }
  return "no error";
}

TEST(ReadFileBounded, ReadsUpToTheLimitAndRefusesWhatArrivesBeyondIt) {
  testing::TempDir tmp{"pvo-fileread"};
  const fs::path file = tmp.path() / "data.bin";
  // More than one read buffer, so that the bound is checked across pieces.
  const std::string bytes(70000, '\x5A');
  testing::writeBytes(file, testing::Bytes(bytes.begin(), bytes.end()));
  EXPECT_EQ(readFileBounded(file.string(), 70000, "open", "too large"), bytes);
  EXPECT_EQ(refusal(file.string(), 69999), "too large: " + file.string());
  EXPECT_EQ(readFileBounded(file.string(), 1 << 20, "open", "too large"), bytes);

  // Regression: a device reports no size (tellg gave 0 or nothing) and never ends; it was read
  // into memory without end. It is refused once the bound is passed.
  EXPECT_EQ(refusal("/dev/zero", 100000), "too large: /dev/zero");

  // A directory is named as one.
  EXPECT_EQ(refusal(tmp.path().string(), 100),
            "Cannot open " + tmp.path().string() + ": it is a directory, not a file");
  const std::string missing = (tmp.path() / "none").string();
  EXPECT_EQ(refusal(missing, 100), "Cannot open " + missing + ": No such file or directory");
  // An empty file is read as empty.
  const fs::path empty = tmp.path() / "empty";
  testing::writeBytes(empty, {});
  EXPECT_EQ(readFileBounded(empty.string(), 0, "open", "too large"), "");
}

}  // namespace
}  // namespace pvo::model
