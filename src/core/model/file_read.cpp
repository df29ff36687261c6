#include "core/model/file_read.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/model/errors.h"

namespace pvo::model {

std::string readFileBounded(const std::string& path, std::size_t limit, const std::string& openVerb,
                            const std::string& tooLarge) {
  // A directory opens for reading on some systems and then fails with a cause that does not
  // say what is wrong: it is named as what it is.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    throw FileError(path, "Cannot " + openVerb + " " + path + ": it is a directory, not a file");
  }
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    throw FileError(path, "Cannot " + openVerb + " " + path + ": " + std::strerror(errno));
  }
  std::string bytes;
  std::array<char, 65536> buffer{};
  int readError = 0;
  while (true) {
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file);
    if (bytes.size() + n > limit) {
      std::fclose(file);
      throw FileError(path, tooLarge);
    }
    bytes.append(buffer.data(), n);
    if (n < buffer.size()) {
      if (std::ferror(file)) readError = errno != 0 ? errno : EIO;
      break;
    }
  }
  std::fclose(file);
  if (readError != 0) {
    throw FileError(path, "Cannot read " + path + ": " + std::strerror(readError));
  }
  return bytes;
}

}  // namespace pvo::model
