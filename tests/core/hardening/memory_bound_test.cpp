// A reader's memory must stay bounded by what a sound file of its kind needs, whatever the
// file says. Two things can blow it up: compression (deflate packs a run of equal bytes about
// a thousand to one, so a gzip file of a few hundred kilobytes can inflate to hundreds of
// megabytes) and bookkeeping per line (a text of nothing but line ends has a line every byte).
// A typical-year EPW file is under 2 MB of text.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/model/errors.h"
#include "core/weather/epw_import.h"
#include "support/temp_dir.h"

namespace pvo {
namespace {

namespace fs = std::filesystem;

/// Writes a gzip file whose content is `inflatedBytes` copies of `fill`, compressing in pieces
/// so the test itself never holds the inflated data.
void writeFillGzip(const fs::path& path, unsigned char fill, std::size_t inflatedBytes) {
  z_stream zs{};
  ASSERT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::vector<unsigned char> zeros(1 << 20, fill);
  std::vector<unsigned char> out(1 << 16);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::size_t left = inflatedBytes;
  int flush = Z_NO_FLUSH;
  do {
    const std::size_t piece = std::min(left, zeros.size());
    left -= piece;
    flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    zs.next_in = zeros.data();
    zs.avail_in = static_cast<uInt>(piece);
    do {
      zs.next_out = out.data();
      zs.avail_out = static_cast<uInt>(out.size());
      deflate(&zs, flush);
      std::fwrite(out.data(), 1, out.size() - zs.avail_out, file);
    } while (zs.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&zs);
  std::fclose(file);
}

struct Outcome {
  std::string report;  // "accepted", "refused:<message>" or "other:<message>"
  long peakKB = 0;     // peak resident memory of the import [KB]
  bool finished = false;
};

/// Imports the file in a child process so that the import's peak memory can be read alone.
Outcome importInChild(const fs::path& file) {
  Outcome outcome;
  int fds[2];
  if (::pipe(fds) != 0) return outcome;
  const pid_t pid = ::fork();
  if (pid < 0) return outcome;
  if (pid == 0) {
    ::close(fds[0]);
    std::string report;
    try {
      (void)weather::importEpw(file.string());
      report = "accepted";
    } catch (const FileError& e) {
      report = std::string("refused:") + e.what();
    } catch (const std::exception& e) {
      report = std::string("other:") + e.what();
    }
    (void)!::write(fds[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    outcome.report.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  outcome.finished = WIFEXITED(status);
  outcome.peakKB = usage.ru_maxrss;  // kilobytes on Linux
  return outcome;
}

TEST(ReaderMemory, EpwImportStaysWithinBoundedMemoryWhateverTheFileHolds) {
  struct Case {
    const char* what;
    unsigned char fill;
    std::size_t inflatedBytes;
  };
  const Case cases[] = {
      {"zero bytes inflating far beyond any EPW file", 0, std::size_t{300} << 20},
      {"line ends just under the size bound", '\n', weather::kMaxEpwBytes - 1},
  };
  const pvo::testing::TempDir tmp("pvo-memory");
  const fs::path& dir = tmp.path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir / "big.epw.gz";
    writeFillGzip(file, c.fill, c.inflatedBytes);
    ASSERT_LT(fs::file_size(file), std::uintmax_t{1} << 20) << "the file itself is small";

    const Outcome outcome = importInChild(file);
    ASSERT_TRUE(outcome.finished) << "the import did not finish";
    EXPECT_EQ(outcome.report.rfind("refused:", 0), 0u) << outcome.report;
    EXPECT_NE(outcome.report.find(file.string()), std::string::npos) << outcome.report;
    // The test process is far below this bound before the import starts.
    EXPECT_LT(outcome.peakKB, 256 * 1024) << "peak memory of the import [KB]";
  }
}

}  // namespace
}  // namespace pvo
