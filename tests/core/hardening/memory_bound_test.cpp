// A reader's memory must stay bounded by what a sound file of its kind needs, whatever the
// file says. The case that matters is compression: deflate packs a run of equal bytes about
// a thousand to one, so a gzip file of a few hundred kilobytes can inflate to hundreds of
// megabytes. A typical-year EPW file is under 2 MB of text.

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

/// Writes a gzip file whose content is `inflatedBytes` zero bytes, compressing in pieces so the
/// test itself never holds the inflated data.
void writeZeroGzip(const fs::path& path, std::size_t inflatedBytes) {
  z_stream zs{};
  ASSERT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::vector<unsigned char> zeros(1 << 20, 0);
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

TEST(ReaderMemory, GzipFileInflatingFarBeyondAnyEpwFileIsRefusedWithinBoundedMemory) {
  const testing::TempDir tmp("pvo-memory");
  const fs::path& dir = tmp.path();
  const fs::path file = dir / "huge.epw.gz";
  constexpr std::size_t kInflated = std::size_t{300} << 20;  // 300 MB of zero bytes
  writeZeroGzip(file, kInflated);
  ASSERT_LT(fs::file_size(file), std::uintmax_t{1} << 20) << "the file itself is small";

  // The import runs in a child so that its peak memory can be read on its own.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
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
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);

  ASSERT_TRUE(WIFEXITED(status)) << "the import did not finish";
  EXPECT_EQ(report.rfind("refused:", 0), 0u) << report;
  EXPECT_NE(report.find(file.string()), std::string::npos) << report;
  // ru_maxrss is in kilobytes. The whole test process is well below this bound before the
  // import; inflating the file would take more than 300 MB.
  EXPECT_LT(usage.ru_maxrss, 256 * 1024) << "peak memory of the import [KB]";
}

}  // namespace
}  // namespace pvo
