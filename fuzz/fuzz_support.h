#pragma once
// Shared pieces of the fuzz targets.
//
// Each target hands the fuzzer's bytes to a reader through the entry point the program uses.
// A reader may accept the bytes or refuse them with the program's own error; anything else
// (a crash, a sanitizer report, an exception of another kind, a broken round trip) is a fault,
// reported by aborting so that libFuzzer saves the input.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace pvo::fuzz {

/// A folder of this process alone (several fuzzers may run side by side), removed at exit.
class ScratchDir {
 public:
  /// Created on first use under the system temporary folder (TMPDIR); removed when the process
  /// ends normally (fuzz/run_fuzzer.sh also removes what worker processes leave behind).
  static const std::filesystem::path& path() {
    static ScratchDir dir;
    return dir.path_;
  }

 private:
  ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pvorvano-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("pvorvano fuzz: cannot create a scratch folder");
      std::abort();
    }
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path path_;
};

/// Writes the bytes to `name` in the scratch folder (replacing it) and returns its path.
inline std::filesystem::path writeScratchFile(const std::string& name, const std::uint8_t* data,
                                              std::size_t size) {
  const std::filesystem::path file = ScratchDir::path() / name;
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr || (size > 0 && std::fwrite(data, 1, size, out) != size) ||
      std::fclose(out) != 0) {
    std::perror("pvorvano fuzz: cannot write the input file");
    std::abort();
  }
  return file;
}

[[noreturn]] inline void fault(const char* file, int line, const char* what) {
  std::fprintf(stderr, "pvorvano fuzz: FAULT at %s:%d: %s\n", file, line, what);
  std::abort();
}

}  // namespace pvo::fuzz

/// A property every accepted input must keep; aborts (a libFuzzer crash) when it does not.
#define PVO_FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : ::pvo::fuzz::fault(__FILE__, __LINE__, #condition))
