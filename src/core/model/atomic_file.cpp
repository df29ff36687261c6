#include "core/model/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/model/errors.h"

namespace pvo::model {
namespace {

[[noreturn]] void fail(const std::filesystem::path& path, int error) {
  throw pvo::FileError(path.string(),
                       "Cannot write " + path.string() + ": " + std::strerror(error));
}

/// Removes the temporary file when the write does not complete.
class TempFile {
 public:
  TempFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(name_.c_str());
  }
  int fd() const { return fd_; }
  const std::string& name() const { return name_; }
  /// Closes the descriptor; returns 0 or the errno of close.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }
  void commit() { committed_ = true; }

 private:
  int fd_;
  std::string name_;
  bool committed_ = false;
};

mode_t modeForNewFile() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // A hidden name beside the target: ".<name>.XXXXXX" (built by appending, which also keeps
  // GCC 12's -O3 string-concatenation false positive of -Wrestrict away).
  // The name is cut so that the hidden name stays within the folder's longest file name: a
  // target whose own name is legal must not fail for the temporary one being longer.
  constexpr std::size_t kAddedBytes = 8;  // "." before, ".XXXXXX" after
  const long folderLimit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  const std::size_t nameLimit = folderLimit > static_cast<long>(kAddedBytes)
                                    ? static_cast<std::size_t>(folderLimit)
                                    : std::size_t{255};
  std::string hiddenName(1, '.');
  hiddenName.append(path.filename().string().substr(0, nameLimit - kAddedBytes)).append(".XXXXXX");
  std::string pattern = (folder / hiddenName).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) fail(path, errno);
  TempFile temp(fd, std::string(name.data()));

  struct stat existing {};
  const mode_t mode =
      (::stat(path.c_str(), &existing) == 0) ? (existing.st_mode & 07777) : modeForNewFile();
  if (::fchmod(temp.fd(), mode) != 0) fail(path, errno);

  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(temp.fd(), bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(path, errno);
    }
    if (n == 0) fail(path, EIO);
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(temp.fd()) != 0) fail(path, errno);
  if (const int error = temp.close(); error != 0) fail(path, error);
  if (::rename(temp.name().c_str(), path.c_str()) != 0) fail(path, errno);
  temp.commit();
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view text) {
  writeFileAtomically(path,
                      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace pvo::model
