// A scratch folder for tests that read and write real files.
#pragma once

#include <stdlib.h>  // mkdtemp

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace pvo::testing {

/// A fresh, empty folder under the system's temporary folder, named `<prefix>-XXXXXX` with the
/// X's made unique by mkdtemp (so parallel test processes never share it), and removed with
/// everything in it when the object goes. Declare it as a fixture member and take its path:
///   pvo::testing::TempDir tmp_{"pvo-name"};
///   const std::filesystem::path& dir_ = tmp_.path();
class TempDir {
 public:
  explicit TempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // A failure throws: the fixture's constructor fails and the test is reported as failed.
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;  // a destructor never throws; a leftover folder is harmless
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace pvo::testing
